// Paging and card texts of the asset picker that the risk-analysis and controls screens share.
export const ACTIVOS_POR_PAGINA = 4;

export function conIdNumerico(registro) {
  return { ...registro, id: Number(registro.id) };
}

export function contarPaginas(cantidad, porPagina = ACTIVOS_POR_PAGINA) {
  return Math.max(1, Math.ceil(cantidad / porPagina));
}

export function siguientePagina(indice, paginas) {
  return (indice + 1) % paginas;
}

export function paginaAnterior(indice, paginas) {
  return (indice - 1 + paginas) % paginas;
}

// The screen's index pages the whole list; the carousel may show a shorter, filtered one.
export function indiceVisible(indice, paginas) {
  return Math.min(Math.max(0, indice), paginas - 1);
}

export function paginaDe(lista, indice, porPagina = ACTIVOS_POR_PAGINA) {
  return lista.slice(indice * porPagina, (indice + 1) * porPagina);
}

export function lineaTarjetaActivo(activo) {
  return activo.type_ || activo.category || '';
}

export function categoriaMostrada(activo) {
  return activo.category || activo.type_;
}
