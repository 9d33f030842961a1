import { claseBadge } from '../../lib/riskModel.js';
import { BotonVerDetalle, Tabla } from '../comun/Registro.jsx';

const td = 'px-4 py-3 whitespace-nowrap text-sm text-zinc-200';

// The last heading reads "Estado" although its column holds the detail button.
const encabezados = ['Nombre', 'Tipo', 'Categoría', 'Propietario', 'Criticidad', 'Última Actualización', 'Estado'];

export default function ActivoTable({ activos, onVerDetalle }) {
  return (
    <Tabla encabezados={encabezados}>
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
            <BotonVerDetalle onClick={() => onVerDetalle(a)} />
          </td>
        </tr>
      ))}
    </Tabla>
  );
}
