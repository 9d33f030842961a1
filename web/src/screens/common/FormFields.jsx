// Form pieces that the asset and threat modals share.
import Opciones from './OptionList.jsx';

export const claseCampo =
  'w-full rounded border border-zinc-600 bg-zinc-700 px-3 py-2 text-white placeholder-zinc-400 scheme-dark';

// A choice keeps a long option's text inside its box: WebKit lays the whole text out and ignores
// `overflow` on a select, so unclipped it would widen what the modal scrolls; paint containment
// clips it, and so would clip a focus ring drawn outside: the ring is drawn inside instead, as an
// outline (WebKitGTK draws no shadow on a select, so an inset ring shadow never shows).
export const claseEleccion = `${claseCampo} [contain:paint] focus:outline-2 focus:-outline-offset-2 focus:outline-blue-500`;

// A required choice: an empty option that names the field, then `valores`.
export function CampoOpciones({ value, onChange, vacia, valores }) {
  return (
    <select required value={value} onChange={onChange} className={claseEleccion}>
      <Opciones vacia={vacia} valores={valores} />
    </select>
  );
}

// One line of a view mode: bold label, a blank, the value.
export function Linea({ label, value }) {
  return (
    <p>
      <strong>{label}</strong> {value}
    </p>
  );
}

// The submit button beside "Cancelar".
export function BotonesGuardar({ texto, onCancelar }) {
  return (
    <div className="flex gap-2">
      <button type="submit" className="flex-1 rounded bg-blue-500 py-2 font-semibold text-white hover:bg-blue-600">
        {texto}
      </button>
      <button
        type="button"
        onClick={onCancelar}
        className="flex-1 rounded bg-zinc-600 py-2 text-white hover:bg-zinc-500"
      >
        Cancelar
      </button>
    </div>
  );
}

// "Editar" and "Eliminar" under a view mode.
export function BotonesVista({ onEditar, onEliminar }) {
  return (
    <div className="flex gap-2 pt-4">
      <button
        type="button"
        onClick={onEditar}
        className="flex-1 rounded bg-blue-500 py-2 font-semibold text-white hover:bg-blue-600"
      >
        Editar
      </button>
      <button
        type="button"
        onClick={onEliminar}
        className="flex-1 rounded bg-red-600 py-2 font-semibold text-white hover:bg-red-700"
      >
        Eliminar
      </button>
    </div>
  );
}
