import { claseBadge } from '../../lib/riskModel.js';
import { BotonVerDetalle, Tabla } from '../comun/Registro.jsx';
import { nombreActivo } from './logica.js';

const td = 'px-4 py-3 text-sm text-zinc-200';
const badge = 'inline-flex px-2 py-1 text-xs font-semibold rounded-full border';
const encabezados = ['Nombre', 'Tipo', 'Activo', 'Severidad', 'Frecuencia', 'Acciones'];

export default function AmenazaTable({ amenazas, activos, onVerDetalle }) {
  return (
    <Tabla encabezados={encabezados}>
      {amenazas.map((t, i) => (
        <tr key={`${t.id}-${i}`} className="hover:bg-zinc-700/50">
          <td className={`${td} font-medium text-white`}>{t.name}</td>
          <td className={td}>{t.type}</td>
          <td className={td}>{nombreActivo(activos, t.assetId)}</td>
          <td className={td}>
            <span className={`${badge} ${claseBadge(t.severity)}`}>{t.severity}</span>
          </td>
          <td className={td}>
            <span className={`${badge} ${claseBadge(t.frecuencia)}`}>{t.frecuencia}</span>
          </td>
          <td className={td}>
            <BotonVerDetalle onClick={() => onVerDetalle(t)} />
          </td>
        </tr>
      ))}
    </Tabla>
  );
}
