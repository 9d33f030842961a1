// The spreadsheet export of the asset and threat screens. SheetJS is half of the page's script, so
// it is a file of its own, fetched at the first export rather than parsed at every start. The rows
// are taken when the button is pressed; the workbook is written once the file has arrived.
export function exportarFilas(filas, nombreHoja, nombreArchivo) {
  return import('./workbook.js')
    .then(({ guardarFilas }) => guardarFilas(filas, nombreHoja, nombreArchivo))
    .catch((error) => console.error('Error al exportar:', error));
}
