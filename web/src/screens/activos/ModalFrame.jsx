export default function ModalFrame({ title, onClose, children }) {
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/40">
      <div className="relative w-full max-w-md max-h-[90vh] overflow-y-auto rounded-lg bg-zinc-800 p-8 text-white shadow-lg">
        <button
          type="button"
          onClick={onClose}
          className="absolute top-2 right-3 text-2xl text-gray-400 hover:text-gray-700"
        >
          ×
        </button>
        <h2 className="mb-4 text-xl font-bold">{title}</h2>
        {children}
      </div>
    </div>
  );
}

export const claseCampo =
  'w-full rounded border border-zinc-600 bg-zinc-700 px-3 py-2 text-white placeholder-zinc-400';
