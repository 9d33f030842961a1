// The spreadsheet export's libraries: one sheet of rows as a workbook, saved through the web view's
// download. Loaded at the first export only (see spreadsheet.js).
import * as XLSX from 'xlsx';
import { saveAs } from 'file-saver';

export function libroDeFilas(filas, nombreHoja) {
  const hoja = XLSX.utils.json_to_sheet(filas);
  const libro = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(libro, hoja, nombreHoja);
  return libro;
}

export function guardarFilas(filas, nombreHoja, nombreArchivo) {
  const datos = XLSX.write(libroDeFilas(filas, nombreHoja), { bookType: 'xlsx', type: 'array' });
  saveAs(new Blob([datos], { type: 'application/octet-stream' }), nombreArchivo);
}
