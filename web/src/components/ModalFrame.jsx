// Shared frame of the account modals. A click on the dark layer does nothing:
// only "×" closes, so a half-typed form is not lost by a stray click.
export default function ModalFrame({ onClose, children }) {
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/40">
      <div className="relative w-full max-w-sm rounded-lg bg-zinc-800 p-8 text-white shadow-lg">
        <button
          type="button"
          onClick={onClose}
          className="absolute top-2 right-3 text-2xl text-gray-400 hover:text-gray-700"
        >
          ×
        </button>
        {children}
      </div>
    </div>
  );
}
