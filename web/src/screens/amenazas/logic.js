import { comandosSobre } from '../../lib/commands.js';
import { mapaEnVuelo } from '../../lib/inFlight.js';
import { ALTO, CRITICO } from '../../lib/vocabulary.js';
import { amenazasDigitales, amenazasFisicas, AMENAZA_PERSONALIZADA } from './options.js';

// Threat queries in flight at once during a load: enough to keep the back end busy, few enough
// that the engine never refuses one.
export const CONSULTAS_EN_VUELO = 8;

// The screen reads its own field names; the reply's keys stay alongside.
export function conCamposPagina(amenaza) {
  return { ...amenaza, type: amenaza.type_, assetId: amenaza.asset_id };
}

// One query per asset, a bounded number in flight; a failed one contributes nothing. The result
// keeps the order of the asset list. `invoke` replaces the shell's bridge (tests).
export async function cargarAmenazas(activos, invoke, enVuelo = CONSULTAS_EN_VUELO) {
  const { obtenerAmenazasPorActivo } = comandosSobre(invoke);
  const respuestas = await mapaEnVuelo(activos, enVuelo, (a) =>
    Promise.resolve()
      .then(() => obtenerAmenazasPorActivo({ assetId: a.id }))
      .then((lista) => (lista ?? []).map(conCamposPagina))
      .catch(() => []),
  );
  return respuestas.flat();
}

export function contarAmenazas(lista) {
  const amenazas = lista ?? [];
  return {
    total: amenazas.length,
    criticas: amenazas.filter((t) => t.severity === CRITICO).length,
    emergentes: amenazas.filter((t) => t.severity === ALTO).length,
    mitigadas: new Set(amenazas.map((t) => t.assetId)).size,
  };
}

export function nombreActivo(activos, assetId) {
  const activo = (activos ?? []).find((a) => Number(a.id) === Number(assetId));
  return activo ? activo.name : 'Desconocido';
}

// The names of the assets by numeric id, for naming many threats at once: the first asset of an
// id wins, as with nombreActivo. A NaN id matches nothing there, so it is left out here too.
export function nombresPorId(activos) {
  const nombres = new Map();
  for (const a of activos ?? []) {
    const id = Number(a.id);
    if (!Number.isNaN(id) && !nombres.has(id)) nombres.set(id, a.name);
  }
  return nombres;
}

export function nombreEn(nombres, assetId) {
  const id = Number(assetId);
  return nombres.has(id) ? nombres.get(id) : 'Desconocido';
}

export function filasExportAmenazas(lista, activos) {
  const nombres = nombresPorId(activos);
  return (lista ?? []).map((t) => ({
    Nombre: t.name,
    Descripción: t.description ? t.description : 'No especificada',
    Tipo: t.type,
    Severidad: t.severity,
    frecuencia: t.frecuencia,
    'Activo Asociado': nombreEn(nombres, t.assetId),
  }));
}

// Names offered for the asset chosen in the new-threat form (option values are texts).
export function nombresParaActivo(activos, assetId) {
  const activo = (activos ?? []).find((a) => String(a.id) === String(assetId));
  if (!activo) return [];
  return activo.type_ === 'Digital' ? amenazasDigitales : amenazasFisicas;
}

export function nombreAEnviar(form) {
  return form.name === AMENAZA_PERSONALIZADA ? form.nombrePersonalizado : form.name;
}

export function argumentosCrearAmenaza(form) {
  return {
    name: nombreAEnviar(form),
    description: form.description ? form.description : null,
    type: form.type,
    severity: form.severity,
    frecuencia: form.frecuencia,
    assetId: Number(form.assetId),
  };
}

export function copiaDeTrabajo(amenaza) {
  if (!amenaza) {
    return { id: null, assetId: null, name: '', description: '', type: '', severity: '', frecuencia: '' };
  }
  return { ...amenaza, assetId: amenaza.assetId ?? amenaza.asset_id, type: amenaza.type ?? amenaza.type_ };
}

export function argumentosEditarAmenaza(copia) {
  return {
    id: copia.id,
    name: copia.name,
    description: copia.description ? copia.description : null,
    type: copia.type,
    severity: copia.severity,
    frecuencia: copia.frecuencia,
    assetId: copia.assetId,
  };
}
