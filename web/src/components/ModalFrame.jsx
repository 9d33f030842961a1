// Shared frame of the page's modals. A click on the dark layer does nothing:
// only "×" closes, so a half-typed form is not lost by a stray click.
// The screens' record modals (`ficha`) are wider, carry a heading and scroll
// inside the window when their form is taller than it.
// Every text breaks inside the box, a long e-mail or name without blanks too.
const paneles = {
  cuenta: 'relative w-full max-w-sm rounded-lg bg-zinc-800 p-8 text-white shadow-lg wrap-anywhere',
  ficha:
    'relative w-full max-w-md max-h-[90vh] overflow-y-auto rounded-lg bg-zinc-800 p-8 text-white shadow-lg wrap-anywhere',
};

export default function ModalFrame({ title, ficha = false, onClose, children }) {
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/40">
      <div className={ficha ? paneles.ficha : paneles.cuenta}>
        <button
          type="button"
          onClick={onClose}
          className="absolute top-2 right-3 text-2xl text-gray-400 hover:text-gray-700"
        >
          ×
        </button>
        {title !== undefined && <h2 className="mb-4 text-xl font-bold">{title}</h2>}
        {children}
      </div>
    </div>
  );
}
