import { useMemo, useRef } from 'react';
import { claseBadge } from '../../lib/riskModel.js';
import { useVentanaFilas } from '../../lib/rowWindow.js';
import { BotonVerDetalle, FilaRelleno, Tabla, claseCeldaAcciones, claseFilaTabla } from '../common/ListLayout.jsx';
import { nombreEn, nombresPorId } from './logic.js';

const td = 'px-4 py-3 text-sm text-zinc-200 wrap-break-word';
// A long list's columns, fixed so that the rows drawn do not change one another's heights.
const anchosVentana = ['16rem', '7rem', '14rem', '7rem', '7rem', '8rem'];
const badge = 'inline-flex px-2 py-1 text-xs font-semibold rounded-full border';
const encabezados = ['Nombre', 'Tipo', 'Activo', 'Severidad', 'Frecuencia', 'Acciones'];

export default function AmenazaTable({ amenazas, activos, onVerDetalle }) {
  const nombres = useMemo(() => nombresPorId(activos), [activos]);
  const cuerpo = useRef(null);
  const ventana = useVentanaFilas(amenazas.length, cuerpo);
  const filas = ventana.conVentana ? amenazas.slice(ventana.desde, ventana.hasta) : amenazas;
  return (
    <Tabla encabezados={encabezados} refCuerpo={cuerpo} anchos={ventana.conVentana ? anchosVentana : undefined}>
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
