import { claseBadge } from '../../lib/riskModel.js';
import { nombreActivo } from './logica.js';

const th = 'px-4 py-3 text-left text-xs font-medium uppercase tracking-wider text-zinc-400';
const td = 'px-4 py-3 text-sm text-zinc-200';
const badge = 'inline-flex px-2 py-1 text-xs font-semibold rounded-full border';

export default function AmenazaTable({ amenazas, activos, onVerDetalle }) {
  return (
    <div className="overflow-x-auto">
      <table className="min-w-full divide-y divide-zinc-700">
        <thead>
          <tr>
            <th className={th}>Nombre</th>
            <th className={th}>Tipo</th>
            <th className={th}>Activo</th>
            <th className={th}>Severidad</th>
            <th className={th}>Frecuencia</th>
            <th className={th}>Acciones</th>
          </tr>
        </thead>
        <tbody className="divide-y divide-zinc-700">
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
                <button
                  type="button"
                  onClick={() => onVerDetalle(t)}
                  className="font-medium text-blue-400 hover:text-blue-300"
                >
                  Ver Detalle
                </button>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
