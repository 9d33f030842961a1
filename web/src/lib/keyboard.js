// Enter and Space on an element that stands for a button (role "button", tabindex 0) act as its
// click, as they do on a real button; Space does not scroll the page.
export const comoBoton = (accion) => (e) => {
  if (e.key !== 'Enter' && e.key !== ' ') return;
  e.preventDefault();
  accion();
};

// The ring of an element that holds the focus by keyboard, for those that draw none of their own.
export const claseFoco = 'focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-white';
