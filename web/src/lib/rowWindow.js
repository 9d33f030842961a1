// Long lists lay out only the rows near the visible part of the window; the rows above and below
// are stood in for by two empty rows of their height, so the scroll range, the order and every
// row's place stay as they would be. Lists up to FILAS_SIN_VENTANA rows are drawn whole.
import { useLayoutEffect, useMemo, useRef, useState } from 'react';

export const FILAS_SIN_VENTANA = 200;
// Rows drawn beyond each edge of the visible part, so a scroll step shows drawn rows.
export const FILAS_DE_MARGEN = 40;
const ALTURA_INICIAL = 49;

// Where each row starts: `inicios[i]`, and the whole height at `inicios[total]`. A row not yet
// measured (height 0 in `alturas`) counts at `estimada`.
export function inicios(total, alturas, estimada) {
  const p = new Float64Array(total + 1);
  for (let i = 0; i < total; i += 1) p[i + 1] = p[i] + (alturas && alturas[i] > 0 ? alturas[i] : estimada);
  return p;
}

// The last row of [0, total) that starts at or above `y`.
function filaEn(inicio, total, y) {
  let lo = 0;
  let hi = total - 1;
  while (lo < hi) {
    const m = (lo + hi + 1) >> 1;
    if (inicio(m) <= y) lo = m;
    else hi = m - 1;
  }
  return lo;
}

// The rows [desde, hasta) to draw, given where the body's top stands against the visible part.
// Rows are `alturaFila` high unless `inicio(i)` says where row i starts.
export function rangoVisible({ total, alturaFila, arribaCuerpo, altoVisible, margen = FILAS_DE_MARGEN, inicio }) {
  if (total <= FILAS_SIN_VENTANA) return { desde: 0, hasta: total };
  const altura = alturaFila > 0 ? alturaFila : ALTURA_INICIAL;
  const donde = inicio ?? ((i) => i * altura);
  const arriba = Math.max(0, -arribaCuerpo);
  const primera = filaEn(donde, total, arriba);
  const ultima = filaEn(donde, total, arriba + Math.max(0, altoVisible));
  return { desde: Math.max(0, primera - margen), hasta: Math.min(total, ultima + 1 + margen) };
}

// The drawn rows of a list of `total` rows whose body element `refCuerpo` holds them, with the
// heights of the two stand-in rows. Follows every scroll (of the page or of any box holding it)
// and resize, at most once a frame.
//
// Each row keeps the height it was drawn at; rows never drawn count at the average of the first
// rows drawn, which then stays fixed. So rows of different heights move neither the scroll height
// nor the rows above the view while the list scrolls, and once the drawn rows are measured
// nothing changes until the next scroll.
export function useVentanaFilas(total, refCuerpo) {
  const [medida, setMedida] = useState({ arriba: 0, alto: 0, version: 0 });
  const pedida = useRef(medida);
  const conVentana = total > FILAS_SIN_VENTANA;
  const alturas = useRef(null);
  if (!alturas.current || alturas.current.total !== total) {
    alturas.current = { total, de: new Float32Array(conVentana ? total : 0), estimada: 0 };
  }
  const desdeDibujada = useRef(0);

  const medir = useRef(null);
  medir.current = () => {
    const cuerpo = refCuerpo.current;
    if (!cuerpo) return;
    const a = alturas.current;
    const caja = cuerpo.getBoundingClientRect();
    const filas = cuerpo.querySelectorAll(':scope > tr:not([data-relleno])');
    let cambio = false;
    let suma = 0;
    for (let k = 0; k < filas.length; k += 1) {
      const i = desdeDibujada.current + k;
      const h = filas[k].getBoundingClientRect().height;
      suma += h;
      if (i < a.total && h > 0 && Math.abs(h - a.de[i]) > 0.5) {
        a.de[i] = h;
        cambio = true;
      }
    }
    if (!(a.estimada > 0) && filas.length > 0 && suma > 0) {
      a.estimada = suma / filas.length;
      cambio = true;
    }
    // Compared with the last measure handed to React, not with the state a render sees: a measure
    // taken in an animation frame may still wait while a click's render runs, and that render,
    // which leaves the waiting one out, would otherwise see an old place and ask again, without
    // end.
    const ultima = pedida.current;
    if (!cambio && Math.abs(caja.top - ultima.arriba) < 1 && window.innerHeight === ultima.alto) return;
    pedida.current = { arriba: caja.top, alto: window.innerHeight, version: ultima.version + (cambio ? 1 : 0) };
    setMedida(pedida.current);
  };

  useLayoutEffect(() => {
    if (!conVentana) return undefined;
    let cuadro = 0;
    const pedir = () => {
      if (!cuadro) {
        cuadro = requestAnimationFrame(() => {
          cuadro = 0;
          medir.current();
        });
      }
    };
    document.addEventListener('scroll', pedir, true);
    window.addEventListener('resize', pedir);
    return () => {
      if (cuadro) cancelAnimationFrame(cuadro);
      document.removeEventListener('scroll', pedir, true);
      window.removeEventListener('resize', pedir);
    };
  }, [conVentana]);

  // Rows just drawn are measured before the frame is shown.
  useLayoutEffect(() => {
    if (conVentana) medir.current();
  });

  const a = alturas.current;
  const posiciones = useMemo(
    () => (conVentana ? inicios(total, a.de, a.estimada > 0 ? a.estimada : ALTURA_INICIAL) : null),
    // The heights live in a ref; `version` says when they changed.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [conVentana, total, a, medida.version],
  );
  const rango = rangoVisible({
    total,
    alturaFila: ALTURA_INICIAL,
    arribaCuerpo: medida.arriba,
    altoVisible: conVentana ? medida.alto || window.innerHeight : 0,
    inicio: posiciones ? (i) => posiciones[i] : undefined,
  });
  desdeDibujada.current = rango.desde;
  return {
    ...rango,
    conVentana,
    rellenoArriba: conVentana ? posiciones[rango.desde] : 0,
    rellenoAbajo: conVentana ? posiciones[total] - posiciones[rango.hasta] : 0,
  };
}
