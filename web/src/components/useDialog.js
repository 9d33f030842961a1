// Keyboard behaviour of a modal: focus in on opening, Tab held inside, Escape
// as its close button, focus back to the opener on closing, and the page under
// the layer made inert. Only the innermost open dialog answers the keyboard.
import { useLayoutEffect, useRef } from 'react';

const CAMPOS = 'input:not([type="hidden"]), select, textarea';
const ENFOCABLES = 'a[href], button, input:not([type="hidden"]), select, textarea, [tabindex]';

const abiertos = [];

// WebKit does not focus a button on a mouse click, so the opener of a dialog
// opened by the mouse is the last control clicked.
let ultimoPulsado = null;
if (typeof document !== 'undefined') {
  document.addEventListener(
    'click',
    (e) => {
      ultimoPulsado = e.target instanceof Element ? e.target.closest(ENFOCABLES) : null;
    },
    true,
  );
}

export function hayDialogoAbierto() {
  return abiertos.length > 0;
}

function visible(el) {
  return el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
}

function tabulables(caja) {
  return [...caja.querySelectorAll(ENFOCABLES)].filter((el) => !el.disabled && el.tabIndex >= 0 && visible(el));
}

// The first enabled field, else the first control (the "×").
function destinoInicial(caja) {
  const campo = [...caja.querySelectorAll(CAMPOS)].find((el) => !el.disabled && visible(el));
  return campo ?? tabulables(caja)[0] ?? null;
}

function opener(caja) {
  const activo = document.activeElement;
  if (activo && activo !== document.body && !caja.contains(activo)) return activo;
  if (ultimoPulsado?.isConnected && !caja.contains(ultimoPulsado)) return ultimoPulsado;
  return null;
}

// Everything beside the layer's branch, up to the body, is made inert and
// hidden from assistive technology; gives what to undo.
function aislar(capa) {
  const hechos = [];
  for (let nodo = capa; nodo && nodo !== document.body; nodo = nodo.parentElement) {
    for (const hermano of nodo.parentElement?.children ?? []) {
      if (hermano === nodo || /^(SCRIPT|STYLE|TEMPLATE)$/.test(hermano.tagName)) continue;
      const cambio = { el: hermano, inert: !hermano.inert, oculto: !hermano.hasAttribute('aria-hidden') };
      if (cambio.inert) hermano.inert = true;
      if (cambio.oculto) hermano.setAttribute('aria-hidden', 'true');
      hechos.push(cambio);
    }
  }
  return () => {
    for (const { el, inert, oculto } of hechos) {
      if (inert) el.inert = false;
      if (oculto) el.removeAttribute('aria-hidden');
    }
  };
}

// capaRef: the dark layer; cajaRef: the box; onClose: what "×" does.
// volverA: a ref to a control to take the focus on closing when the opener
// has gone (an opener inside a menu that closed with the opening).
export function useDialog(capaRef, cajaRef, onClose, volverA) {
  const cerrar = useRef(onClose);
  cerrar.current = onClose;
  const abridor = useRef(null);

  useLayoutEffect(() => {
    const capa = capaRef.current;
    const caja = cajaRef.current;
    if (!capa || !caja) return undefined;
    const yo = {};
    abiertos.push(yo);
    // Kept across a re-run of this effect, when the focus is already inside.
    if (!abridor.current) abridor.current = opener(caja);
    const deshacer = aislar(capa);
    if (!caja.contains(document.activeElement)) destinoInicial(caja)?.focus();

    let ultimoEnfocado = document.activeElement;
    const alEnfocar = (e) => {
      ultimoEnfocado = e.target;
    };
    caja.addEventListener('focusin', alEnfocar);

    // A control that held the focus was removed (view mode became edit mode,
    // or back): the focus goes to the first field again, not to the page.
    const vigia = new MutationObserver(() => {
      if (abiertos[abiertos.length - 1] !== yo) return;
      const activo = document.activeElement;
      const perdido = !activo || activo === document.body || !activo.isConnected;
      if (perdido && ultimoEnfocado && !ultimoEnfocado.isConnected) destinoInicial(caja)?.focus();
    });
    vigia.observe(caja, { childList: true, subtree: true });

    const alTeclear = (e) => {
      if (abiertos[abiertos.length - 1] !== yo || e.defaultPrevented || e.isComposing) return;
      if (e.key === 'Escape') {
        e.preventDefault();
        cerrar.current?.();
      } else if (e.key === 'Tab' && !e.altKey && !e.ctrlKey && !e.metaKey) {
        // Every Tab is moved by hand, so fields that appear or go away are
        // followed and nothing outside the box is ever reached.
        e.preventDefault();
        const lista = tabulables(caja);
        if (lista.length === 0) return;
        const i = lista.indexOf(document.activeElement);
        const paso = e.shiftKey ? -1 : 1;
        const j = i === -1 ? (e.shiftKey ? lista.length - 1 : 0) : (i + paso + lista.length) % lista.length;
        // A focus moved by script after the mouse opened the dialog would draw no ring: this one
        // follows a key, so it shows it.
        lista[j].focus({ focusVisible: true });
      }
    };
    document.addEventListener('keydown', alTeclear);

    return () => {
      document.removeEventListener('keydown', alTeclear);
      caja.removeEventListener('focusin', alEnfocar);
      vigia.disconnect();
      abiertos.splice(abiertos.indexOf(yo), 1);
      deshacer();
      // After the commit: a dialog that replaces this one (login to sign-up)
      // has taken the focus by then and keeps it.
      const destino = abridor.current;
      queueMicrotask(() => {
        if (abiertos.length > 0) return;
        // The fallback is read at closing on purpose: the glyph it names may
        // have been drawn anew while the dialog was open.
        // eslint-disable-next-line react-hooks/exhaustive-deps
        const otro = destino?.isConnected ? destino : volverA?.current;
        if (otro?.isConnected) otro.focus();
      });
    };
  }, [capaRef, cajaRef, volverA]);
}
