import NivelBadge from '../../components/NivelBadge.jsx';
import { MEDIO } from '../../lib/vocabulary.js';
import { categoriaMostrada } from './activoPicker.js';

function Campo({ label, children }) {
  return (
    <div>
      <p className="text-sm text-gray-400">{label}</p>
      <div className="font-semibold">{children}</div>
    </div>
  );
}

// The asset's data block of the risk-analysis card and the controls screen's residual card.
export default function DatosActivo({ activo, children }) {
  return (
    <div className="rounded-lg bg-[#1F2937] p-6 text-white shadow">
      <h3 className="mb-4 text-lg font-semibold">🖥️ Información del Activo</h3>
      <div className="grid grid-cols-2 gap-4 rounded-lg bg-[#111827] p-4">
        <Campo label="Nombre">{activo.name}</Campo>
        <Campo label="Categoría">{categoriaMostrada(activo)}</Campo>
        <Campo label="Criticidad">
          <NivelBadge nivel={activo.criticality} className="inline-block">
            {activo.criticality || MEDIO}
          </NivelBadge>
        </Campo>
        <Campo label="Propietario">{activo.owner || 'Desconocido'}</Campo>
        <div className="col-span-2">{children}</div>
      </div>
    </div>
  );
}
