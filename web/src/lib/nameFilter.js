// The search of the lists and the asset picker: a record stays when its name holds the text,
// letter case aside.
export function filtrarPorNombre(lista, texto) {
  const buscado = String(texto ?? '').toLowerCase();
  return (lista ?? []).filter((r) =>
    String(r.name ?? '')
      .toLowerCase()
      .includes(buscado),
  );
}
