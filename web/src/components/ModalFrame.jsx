import { useId, useRef } from 'react';
import { useDialog } from './useDialog.js';

// Shared frame of the page's modals. A click on the dark layer does nothing:
// only "×" (or Escape, which does the same) closes, so a half-typed form is
// not lost by a stray click.
// The screens' record modals (`ficha`) are wider, carry a heading and scroll
// inside the window when their form is taller than it.
// Every text breaks inside the box, a long e-mail or name without blanks too.
const paneles = {
  cuenta: 'relative w-full max-w-sm rounded-lg bg-zinc-800 p-8 text-white shadow-lg wrap-anywhere',
  ficha:
    'relative w-full max-w-md max-h-[90vh] overflow-y-auto rounded-lg bg-zinc-800 p-8 text-white shadow-lg wrap-anywhere',
};

// tituloId: the id of the heading that children draw when `title` is not given.
// volverA: a ref to the control that takes the focus on closing when the one
// that opened the modal is gone.
export default function ModalFrame({ title, tituloId, ficha = false, onClose, volverA, children }) {
  const propio = useId();
  const capa = useRef(null);
  const caja = useRef(null);
  useDialog(capa, caja, onClose, volverA);
  const idTitulo = title !== undefined ? propio : tituloId;

  return (
    <div ref={capa} className="fixed inset-0 z-50 flex items-center justify-center bg-black/40">
      <div
        ref={caja}
        role="dialog"
        aria-modal="true"
        aria-labelledby={idTitulo}
        className={ficha ? paneles.ficha : paneles.cuenta}
      >
        <button
          type="button"
          onClick={onClose}
          className="absolute top-2 right-3 text-2xl text-gray-400 hover:text-gray-700"
        >
          ×
        </button>
        {title !== undefined && (
          <h2 id={propio} className="mb-4 text-xl font-bold">
            {title}
          </h2>
        )}
        {children}
      </div>
    </div>
  );
}
