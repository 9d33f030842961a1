// The spreadsheet export of the asset and threat screens: one sheet of rows, saved through the
// web view's download.
import * as XLSX from 'xlsx';
import { saveAs } from 'file-saver';

export function libroDeFilas(filas, nombreHoja) {
  const hoja = XLSX.utils.json_to_sheet(filas);
  const libro = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(libro, hoja, nombreHoja);
  return libro;
}

export function exportarFilas(filas, nombreHoja, nombreArchivo) {
  const datos = XLSX.write(libroDeFilas(filas, nombreHoja), { bookType: 'xlsx', type: 'array' });
  saveAs(new Blob([datos], { type: 'application/octet-stream' }), nombreArchivo);
}
