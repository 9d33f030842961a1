// Calls `tarea(item, indice)` for every item with at most `limite` calls in flight at once, and
// resolves with the results in item order, as Promise.all over all of them would. The engine
// refuses calls beyond what it can hold, so a fan-out over thousands of items goes through here.
// The first rejection rejects the whole; callers that count a failure as a value catch inside
// `tarea`.
export function mapaEnVuelo(items, limite, tarea) {
  const lista = Array.from(items ?? []);
  const resultados = new Array(lista.length);
  return new Promise((resolve, reject) => {
    let siguiente = 0;
    let pendientes = lista.length;
    let fallo = false;
    if (pendientes === 0) {
      resolve(resultados);
      return;
    }
    const lanzar = () => {
      if (fallo || siguiente >= lista.length) return;
      const i = siguiente++;
      Promise.resolve()
        .then(() => tarea(lista[i], i))
        .then(
          (valor) => {
            resultados[i] = valor;
            pendientes -= 1;
            if (pendientes === 0) resolve(resultados);
            else lanzar();
          },
          (error) => {
            fallo = true;
            reject(error);
          },
        );
    };
    const inicial = Math.max(1, Math.min(Math.floor(limite) || 1, lista.length));
    for (let k = 0; k < inicial; k += 1) lanzar();
  });
}
