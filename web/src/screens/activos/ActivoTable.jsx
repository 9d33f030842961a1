import { claseBadge } from '../../lib/riskModel.js';

const th = 'px-4 py-3 text-left text-xs font-medium uppercase tracking-wider text-zinc-400';
const td = 'px-4 py-3 whitespace-nowrap text-sm text-zinc-200';

export default function ActivoTable({ activos, onVerDetalle }) {
  return (
    <div className="overflow-x-auto">
      <table className="min-w-full divide-y divide-zinc-700">
        <thead>
          <tr>
            <th className={th}>Nombre</th>
            <th className={th}>Tipo</th>
            <th className={th}>Categoría</th>
            <th className={th}>Propietario</th>
            <th className={th}>Criticidad</th>
            <th className={th}>Última Actualización</th>
            {/* The last heading reads "Estado" although its column holds the detail button. */}
            <th className={th}>Estado</th>
          </tr>
        </thead>
        <tbody className="divide-y divide-zinc-700">
          {activos.map((a, i) => (
            <tr key={`${a.id}-${i}`} className="hover:bg-zinc-700/50">
              <td className={`${td} max-w-[180px] truncate font-medium text-white`}>{a.name}</td>
              <td className={td}>{a.type_}</td>
              <td className={`${td} max-w-[180px] truncate`}>{a.category}</td>
              <td className={`${td} max-w-[180px] truncate`}>{a.owner}</td>
              <td className={td}>
                <span
                  className={`inline-flex px-2 py-1 text-xs font-semibold rounded-full border ${claseBadge(a.criticality)}`}
                >
                  {a.criticality}
                </span>
              </td>
              <td className={`${td} max-w-[130px] truncate`}>{a.last_update}</td>
              <td className={td}>
                <button
                  type="button"
                  onClick={() => onVerDetalle(a)}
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
