// Pure helpers of the asset screen; the threat screen reuses the search and the export.
import * as XLSX from 'xlsx';
import { saveAs } from 'file-saver';

export function filtrarPorNombre(lista, texto) {
  const buscado = String(texto ?? '').toLowerCase();
  return (lista ?? []).filter((r) => String(r.name ?? '').toLowerCase().includes(buscado));
}

export function contarActivos(lista) {
  const activos = lista ?? [];
  return {
    total: activos.length,
    criticos: activos.filter((a) => a.criticality === 'Crítico').length,
    digitales: activos.filter((a) => a.type_ === 'Digital').length,
    fisicos: activos.filter((a) => a.type_ === 'Físico').length,
  };
}

export function filasExportActivos(lista) {
  return (lista ?? []).map((a) => ({
    Nombre: a.name,
    Tipo: a.type_,
    Categoría: a.category,
    Propietario: a.owner,
    Criticidad: a.criticality,
    'Última Actualización': a.last_update,
    Estado: a.status,
  }));
}

export const formularioActivoVacio = {
  name: '',
  type: '',
  category: '',
  owner: '',
  criticality: '',
  status: 'Activo',
};

export function camposActivoCompletos(campos) {
  return ['name', 'type', 'category', 'owner', 'criticality'].every((k) => Boolean(campos[k]));
}

// The record shown right after a creation, without reloading the list.
export function activoCreado(id, form, fecha) {
  return { id, ...form, last_update: fecha, type_: form.type };
}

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
