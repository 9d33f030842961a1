import { useRef } from 'react';
import { claseBadge } from '../../lib/riskModel.js';
import { useVentanaFilas } from '../../lib/rowWindow.js';
import {
  BotonVerDetalle,
  FilaRelleno,
  Tabla,
  claseCelda,
  claseCeldaAcciones,
  claseFilaTabla,
} from '../common/ListLayout.jsx';

const td = `${claseCelda} whitespace-nowrap`;
const corta = `${td} max-w-[180px] truncate`;

// The last heading reads "Estado" although its column holds the detail button.
const encabezados = ['Nombre', 'Tipo', 'Categoría', 'Propietario', 'Criticidad', 'Última Actualización', 'Estado'];
// Name, category and owner share the width left; the date column is as wide as its heading's
// longest word, so the date is seldom cut. Once the box holds every column at its cut width the
// table is laid out by its content, so no shared column grows beyond its cut.
const holgada = '@min-[58rem]:table-auto';
const anchos = ['', 'w-16 @3xl:w-20', '', '', 'w-20 @3xl:w-26', 'w-27 @3xl:w-32', 'w-24 @3xl:w-28'].map(
  (w) => w && `${w} @min-[58rem]:w-auto`,
);

export default function ActivoTable({ activos, onVerDetalle }) {
  const cuerpo = useRef(null);
  const ventana = useVentanaFilas(activos.length, cuerpo);
  const filas = ventana.conVentana ? activos.slice(ventana.desde, ventana.hasta) : activos;
  return (
    <Tabla encabezados={encabezados} anchos={anchos} holgada={holgada} refCuerpo={cuerpo}>
      <FilaRelleno alto={ventana.rellenoArriba} columnas={encabezados.length} />
      {filas.map((a, j) => (
        <tr key={`${a.id}-${ventana.desde + j}`} className={claseFilaTabla}>
          <td className={`${corta} font-medium text-white`}>{a.name}</td>
          <td className={td}>{a.type_}</td>
          <td className={corta}>{a.category}</td>
          <td className={corta}>{a.owner}</td>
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
