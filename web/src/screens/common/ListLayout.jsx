// Layout pieces of the asset and threat screens: the heading, the counter card,
// the list panel with its buttons and search box, and the list's grid of rows.
import { m } from 'framer-motion';
import { Download, Plus, Search } from 'lucide-react';
import { fadeInUp } from '../../lib/motion.js';

export function Encabezado({ titulo, subtitulo }) {
  return (
    <m.div variants={fadeInUp} custom={0}>
      <h1 className="text-3xl font-bold text-white">{titulo}</h1>
      <p className="mt-1 text-zinc-400">{subtitulo}</p>
    </m.div>
  );
}

// Title and figure; `children` go under them. A title that wraps grows its own line, so the
// figures of a row of cards stay level.
export function Contador({ title, value, colores, children }) {
  return (
    <div className={`flex flex-col rounded-lg border p-5 ${colores}`}>
      <p className="flex-1 text-sm text-zinc-400">{title}</p>
      <p className="mt-1 text-3xl font-bold text-white">{value}</p>
      {children}
    </div>
  );
}

export function Contadores({ children }) {
  return (
    <m.div variants={fadeInUp} custom={1} className="grid grid-cols-1 gap-4 md:grid-cols-2 lg:grid-cols-4">
      {children}
    </m.div>
  );
}

// The list panel: head with "Exportar" and the creation button, the search box, then `children` (the rows' grid).
export function PanelLista({
  titulo,
  subtitulo,
  textoNuevo,
  onExportar,
  onNuevo,
  buscar,
  busqueda,
  setBusqueda,
  children,
}) {
  return (
    <m.div variants={fadeInUp} custom={2} className="rounded-lg border border-zinc-700 bg-zinc-800 p-6">
      <div className="mb-4 flex flex-wrap items-center justify-between gap-4">
        <div className="min-w-0">
          <h2 className="text-xl font-semibold text-white">{titulo}</h2>
          <p className="text-sm text-zinc-400">{subtitulo}</p>
        </div>
        {/* At the head's right also when they wrap onto a line of their own. */}
        <div className="ml-auto flex flex-wrap justify-end gap-2">
          <button
            type="button"
            onClick={onExportar}
            className="flex items-center gap-2 rounded-lg border border-zinc-600 px-4 py-2 text-sm text-zinc-200 hover:bg-zinc-700"
          >
            <Download className="h-4 w-4" />
            Exportar
          </button>
          <button
            type="button"
            onClick={onNuevo}
            className="flex items-center gap-2 rounded-lg bg-blue-500 px-4 py-2 text-sm font-medium text-white hover:bg-blue-600"
          >
            <Plus className="h-4 w-4" />
            {textoNuevo}
          </button>
        </div>
      </div>

      <m.div variants={fadeInUp} custom={3} className="relative mb-4">
        <Search className="absolute top-1/2 left-3 h-4 w-4 -translate-y-1/2 text-zinc-400" />
        <input
          type="text"
          placeholder={buscar}
          value={busqueda}
          onChange={(e) => setBusqueda(e.target.value)}
          className="w-full rounded-lg border border-zinc-600 bg-zinc-700 py-2 pr-4 pl-10 text-white placeholder-zinc-400"
        />
      </m.div>

      <m.div variants={fadeInUp} custom={4}>
        {children}
      </m.div>
    </m.div>
  );
}

// Every column stays in the table's width, from the start window up: the table is laid out at
// its box's width, the columns of short fixed values (a type, a badge, the button) keep widths of
// their own and the others share the rest. Under 48rem of table the cells' spacing and the headings'
// letters are tighter; a heading word wider than its column even so breaks inside it.
// `holgada`: the classes that lay the table out by its content once its box has room for that.
const claseEncabezado =
  'px-2 py-3 text-left align-bottom text-[11px] font-medium uppercase tracking-normal text-zinc-400 wrap-break-word @3xl:px-3 @3xl:text-xs @3xl:tracking-wider';
export const claseCelda = 'px-2 py-3 text-sm text-zinc-200 @3xl:px-3';

// The last column (the row's actions) stays at the table's right edge, with an opaque ground (the
// panel's, with the row's highlight laid over it as the other cells show it), should a cell still
// push the table wider than its box.
const claseFija = 'sticky right-0 z-10 bg-zinc-800 shadow-[-8px_0_8px_-8px_rgba(0,0,0,0.6)]';
export const claseCeldaAcciones = `${claseFija} whitespace-nowrap group-hover:bg-linear-to-r group-hover:from-zinc-700/50 group-hover:to-zinc-700/50`;
export const claseFilaTabla = 'group hover:bg-zinc-700/50';

// One heading a text of `encabezados`; `children` are the body rows; `refCuerpo` gets the body.
// `anchos`: one width class a column, empty for those that share what is left.
export function Tabla({ encabezados, anchos, holgada = '', children, refCuerpo }) {
  const ultimo = encabezados.length - 1;
  return (
    <div className="@container overflow-x-auto">
      <table className={`w-full table-fixed divide-y divide-zinc-700 ${holgada}`}>
        <colgroup>
          {encabezados.map((h, i) => (
            <col key={h} className={anchos[i] || undefined} />
          ))}
        </colgroup>
        <thead>
          <tr>
            {encabezados.map((h, i) => (
              <th key={h} className={i === ultimo ? `${claseEncabezado} ${claseFija}` : claseEncabezado}>
                {h}
              </th>
            ))}
          </tr>
        </thead>
        <tbody ref={refCuerpo} className="divide-y divide-zinc-700">
          {children}
        </tbody>
      </table>
    </div>
  );
}

// Stands in for the rows of a long list that are not drawn (lib/rowWindow.js).
export function FilaRelleno({ alto, columnas }) {
  if (!(alto > 0)) return null;
  return (
    <tr data-relleno="" aria-hidden="true" style={{ height: `${alto}px` }}>
      <td colSpan={columnas} style={{ padding: 0 }} />
    </tr>
  );
}

export function BotonVerDetalle({ onClick }) {
  return (
    <button type="button" onClick={onClick} className="font-medium text-blue-400 hover:text-blue-300">
      Ver Detalle
    </button>
  );
}
