// Pure helpers of the asset screen.
import { CRITICO } from '../../lib/vocabulary.js';

export function contarActivos(lista) {
  const activos = lista ?? [];
  return {
    total: activos.length,
    criticos: activos.filter((a) => a.criticality === CRITICO).length,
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
