import { useEffect, useRef } from 'react';
import { MdCancel, MdOutlineAccountCircle } from 'react-icons/md';
import { hayDialogoAbierto } from './useDialog.js';

// ignoreRef: the account glyph, whose own click toggles the menu; a press on
// it must not also count as "outside", or the menu would close and reopen.
// onEscape: closing by the Escape key (the focus goes back to the glyph).
export default function AccountMenu({ onClose, onEscape, onPerfil, onLogout, ignoreRef }) {
  const boxRef = useRef(null);

  useEffect(() => {
    const onMouseDown = (e) => {
      if (boxRef.current && boxRef.current.contains(e.target)) return;
      if (ignoreRef?.current && ignoreRef.current.contains(e.target)) return;
      onClose();
    };
    const onKeyDown = (e) => {
      if (e.key !== 'Escape' || e.defaultPrevented || hayDialogoAbierto()) return;
      e.preventDefault();
      (onEscape ?? onClose)();
    };
    document.addEventListener('mousedown', onMouseDown);
    document.addEventListener('keydown', onKeyDown);
    return () => {
      document.removeEventListener('mousedown', onMouseDown);
      document.removeEventListener('keydown', onKeyDown);
    };
  }, [onClose, onEscape, ignoreRef]);

  const claseEntrada = 'flex w-full items-center gap-2 px-4 py-2 text-left hover:bg-zinc-800';

  return (
    <div ref={boxRef} className="fixed bottom-16 left-4 z-50 w-48 rounded bg-zinc-900 text-white shadow-lg">
      <div className="border-b border-zinc-700 px-4 py-2 font-semibold">Mi Cuenta</div>
      <button type="button" onClick={onPerfil} className={claseEntrada}>
        <MdOutlineAccountCircle size={20} />
        {' Perfil'}
      </button>
      <button type="button" onClick={onLogout} className={claseEntrada}>
        <MdCancel size={20} />
        {' Cerrar Sesión'}
      </button>
    </div>
  );
}
