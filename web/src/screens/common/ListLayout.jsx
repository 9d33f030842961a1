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

const claseEncabezado = 'px-4 py-3 text-left text-xs font-medium uppercase tracking-wider text-zinc-400';

// The last column (the row's actions) stays at the table's right edge while the others scroll
// sideways beneath it, so every row's button is in view at any width. Its opaque ground is the
// panel's, with the row's highlight laid over it as the other cells show it.
const claseFija = 'sticky right-0 z-10 bg-zinc-800 shadow-[-8px_0_8px_-8px_rgba(0,0,0,0.6)]';
export const claseCeldaAcciones = `${claseFija} whitespace-nowrap group-hover:bg-linear-to-r group-hover:from-zinc-700/50 group-hover:to-zinc-700/50`;
export const claseFilaTabla = 'group hover:bg-zinc-700/50';

// One heading a text of `encabezados`; `children` are the body rows; `refCuerpo` gets the body.
// With `anchos` (one CSS width a column) the columns keep those widths whatever rows are drawn,
// so a windowed list's rows keep their heights as it scrolls.
export function Tabla({ encabezados, children, refCuerpo, anchos }) {
  const ultimo = encabezados.length - 1;
  const fija = Array.isArray(anchos);
  return (
    <div className="overflow-x-auto">
      <table
        className={`divide-y divide-zinc-700 ${fija ? 'w-full table-fixed' : 'min-w-full'}`}
        style={fija ? { minWidth: `calc(${anchos.join(' + ')})` } : undefined}
      >
        {fija && (
          <colgroup>
            {anchos.map((w, i) => (
              <col key={i} style={{ width: w }} />
            ))}
          </colgroup>
        )}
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
