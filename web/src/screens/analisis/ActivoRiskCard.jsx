import { calcularPorcentajeRiesgo, estiloNivel } from '../../lib/riskModel.js';
import { categoriaMostrada } from './logic.js';

function Campo({ label, children }) {
  return (
    <div>
      <p className="text-sm text-gray-400">{label}</p>
      <div className="font-semibold">{children}</div>
    </div>
  );
}

// The asset's data block, shared with the controls screen's residual card.
export function DatosActivo({ activo, children }) {
  const estilo = estiloNivel(activo.criticality);
  return (
    <div className="rounded-lg bg-[#1F2937] p-6 text-white shadow">
      <h3 className="mb-4 text-lg font-semibold">🖥️ Información del Activo</h3>
      <div className="grid grid-cols-2 gap-4 rounded-lg bg-[#111827] p-4">
        <Campo label="Nombre">{activo.name}</Campo>
        <Campo label="Categoría">{categoriaMostrada(activo)}</Campo>
        <Campo label="Criticidad">
          <span className={`inline-block rounded-full px-3 py-0.5 text-xs font-semibold ${estilo.bg} ${estilo.text}`}>
            {activo.criticality || 'Medio'}
          </span>
        </Campo>
        <Campo label="Propietario">{activo.owner || 'Desconocido'}</Campo>
        <div className="col-span-2">{children}</div>
      </div>
    </div>
  );
}

export default function ActivoRiskCard({ activo, amenazas }) {
  if (!activo) return null;
  const porcentaje = calcularPorcentajeRiesgo(amenazas);
  return (
    <DatosActivo activo={activo}>
      <p className="mb-1 text-sm text-gray-400">Riesgo estimado</p>
      <div className="h-4 w-full overflow-hidden rounded-full bg-zinc-700">
        <div className="h-4 bg-red-500" style={{ width: `${porcentaje}%` }} />
      </div>
      <p className="mt-1 text-sm font-semibold">{`${porcentaje}%`}</p>
    </DatosActivo>
  );
}
