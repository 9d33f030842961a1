// Long lists lay out only the rows near the visible part of the window; the rows above and below
// are stood in for by two empty rows of their height, so the scroll range, the order and every
// row's place stay as they would be. Lists up to FILAS_SIN_VENTANA rows are drawn whole.
import { useEffect, useState } from 'react';

export const FILAS_SIN_VENTANA = 200;
// Rows drawn beyond each edge of the visible part, so a scroll step shows drawn rows.
export const FILAS_DE_MARGEN = 40;
const ALTURA_INICIAL = 49;

// The rows [desde, hasta) to draw, given where the body's top stands against the visible part.
export function rangoVisible({ total, alturaFila, arribaCuerpo, altoVisible, margen = FILAS_DE_MARGEN }) {
  if (total <= FILAS_SIN_VENTANA) return { desde: 0, hasta: total };
  const altura = alturaFila > 0 ? alturaFila : ALTURA_INICIAL;
  const primera = Math.floor(Math.max(0, -arribaCuerpo) / altura);
  const visibles = Math.ceil(Math.max(0, altoVisible) / altura) + 1;
  const desde = Math.max(0, Math.min(total - 1, primera) - margen);
  const hasta = Math.min(total, Math.max(desde, primera) + visibles + margen);
  return { desde, hasta };
}

// The drawn rows of a list of `total` rows whose body element `refCuerpo` holds them, with the
// heights of the two stand-in rows. Follows every scroll (of the page or of any box holding it)
// and resize, at most once a frame.
export function useVentanaFilas(total, refCuerpo) {
  const [medida, setMedida] = useState({ arriba: 0, alto: 0, altura: ALTURA_INICIAL });
  const conVentana = total > FILAS_SIN_VENTANA;

  useEffect(() => {
    if (!conVentana) return undefined;
    let cuadro = 0;
    const medir = () => {
      cuadro = 0;
      const cuerpo = refCuerpo.current;
      if (!cuerpo) return;
      const caja = cuerpo.getBoundingClientRect();
      const filas = cuerpo.querySelectorAll(':scope > tr:not([data-relleno])');
      let altura = 0;
      if (filas.length > 0) {
        const primera = filas[0].getBoundingClientRect();
        const ultima = filas[filas.length - 1].getBoundingClientRect();
        altura = (ultima.bottom - primera.top) / filas.length;
      }
      setMedida((antes) => {
        const siguiente = {
          arriba: caja.top,
          alto: window.innerHeight,
          altura: altura > 0 ? altura : antes.altura,
        };
        const igual =
          Math.abs(siguiente.arriba - antes.arriba) < 1 &&
          siguiente.alto === antes.alto &&
          Math.abs(siguiente.altura - antes.altura) < 0.5;
        return igual ? antes : siguiente;
      });
    };
    const pedir = () => {
      if (!cuadro) cuadro = requestAnimationFrame(medir);
    };
    medir();
    document.addEventListener('scroll', pedir, true);
    window.addEventListener('resize', pedir);
    return () => {
      if (cuadro) cancelAnimationFrame(cuadro);
      document.removeEventListener('scroll', pedir, true);
      window.removeEventListener('resize', pedir);
    };
  }, [conVentana, refCuerpo]);

  // Drawn rows of another height (a wrapped text) are measured again after they are drawn.
  const rango = rangoVisible({
    total,
    alturaFila: medida.altura,
    arribaCuerpo: medida.arriba,
    altoVisible: conVentana ? medida.alto || window.innerHeight : 0,
  });
  return {
    ...rango,
    conVentana,
    rellenoArriba: conVentana ? rango.desde * medida.altura : 0,
    rellenoAbajo: conVentana ? (total - rango.hasta) * medida.altura : 0,
  };
}
