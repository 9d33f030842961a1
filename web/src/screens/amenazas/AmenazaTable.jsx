import { useMemo, useRef } from 'react';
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
import { nombreEn, nombresPorId } from './logic.js';

// Cells are not cut: they wrap, a word wider than its column too.
const td = `${claseCelda} wrap-break-word`;
// The name and the asset share the width left; the widths do not follow the rows drawn, so a long
// list's rows keep their heights as it scrolls.
const anchos = ['', 'w-23 @3xl:w-25', '', 'w-20 @3xl:w-25', 'w-22 @3xl:w-27', 'w-24 @3xl:w-28'];
const badge = 'inline-flex px-2 py-1 text-xs font-semibold rounded-full border';
const encabezados = ['Nombre', 'Tipo', 'Activo', 'Severidad', 'Frecuencia', 'Acciones'];

export default function AmenazaTable({ amenazas, activos, onVerDetalle }) {
  const nombres = useMemo(() => nombresPorId(activos), [activos]);
  const cuerpo = useRef(null);
  const ventana = useVentanaFilas(amenazas.length, cuerpo);
  const filas = ventana.conVentana ? amenazas.slice(ventana.desde, ventana.hasta) : amenazas;
  return (
    <Tabla encabezados={encabezados} anchos={anchos} refCuerpo={cuerpo}>
      <FilaRelleno alto={ventana.rellenoArriba} columnas={encabezados.length} />
      {filas.map((t, j) => (
        <tr key={`${t.id}-${ventana.desde + j}`} className={claseFilaTabla}>
          <td className={`${td} font-medium text-white`}>{t.name}</td>
          <td className={td}>{t.type}</td>
          <td className={td}>{nombreEn(nombres, t.assetId)}</td>
          <td className={td}>
            <span className={`${badge} ${claseBadge(t.severity)}`}>{t.severity}</span>
          </td>
          <td className={td}>
            <span className={`${badge} ${claseBadge(t.frecuencia)}`}>{t.frecuencia}</span>
          </td>
          <td className={`${td} ${claseCeldaAcciones}`}>
            <BotonVerDetalle onClick={() => onVerDetalle(t)} />
          </td>
        </tr>
      ))}
      <FilaRelleno alto={ventana.rellenoAbajo} columnas={encabezados.length} />
    </Tabla>
  );
}
