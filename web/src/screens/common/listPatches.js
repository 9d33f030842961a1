// The detail modal's two outcomes on a screen's own list: a saved record takes the place of the
// one with its id, a deleted id leaves the list; either closes the detail.
export function parchesDeLista(setLista, cerrarDetalle) {
  return {
    alEditar(guardado) {
      setLista((prev) => prev.map((r) => (r.id === guardado.id ? guardado : r)));
      cerrarDetalle();
    },
    alEliminar(id) {
      setLista((prev) => prev.filter((r) => r.id !== id));
      cerrarDetalle();
    },
  };
}
