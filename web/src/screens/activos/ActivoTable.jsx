import { useRef } from 'react';
import { claseBadge } from '../../lib/riskModel.js';
import { useVentanaFilas } from '../../lib/rowWindow.js';
import { BotonVerDetalle, FilaRelleno, Tabla, claseCeldaAcciones, claseFilaTabla } from '../common/ListLayout.jsx';

const td = 'px-4 py-3 whitespace-nowrap text-sm text-zinc-200';

// The last heading reads "Estado" although its column holds the detail button.
const encabezados = ['Nombre', 'Tipo', 'Categoría', 'Propietario', 'Criticidad', 'Última Actualización', 'Estado'];

export default function ActivoTable({ activos, onVerDetalle }) {
  const cuerpo = useRef(null);
  const ventana = useVentanaFilas(activos.length, cuerpo);
  const filas = ventana.conVentana ? activos.slice(ventana.desde, ventana.hasta) : activos;
  return (
    <Tabla encabezados={encabezados} refCuerpo={cuerpo}>
      <FilaRelleno alto={ventana.rellenoArriba} columnas={encabezados.length} />
      {filas.map((a, j) => (
        <tr key={`${a.id}-${ventana.desde + j}`} className={claseFilaTabla}>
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
          <td className={`${td} ${claseCeldaAcciones}`}>
            <BotonVerDetalle onClick={() => onVerDetalle(a)} />
          </td>
        </tr>
      ))}
      <FilaRelleno alto={ventana.rellenoAbajo} columnas={encabezados.length} />
    </Tabla>
  );
}
