import { comandosSobre } from '../../lib/commands.js';
import { MEDIO } from '../../lib/vocabulary.js';

export const CLAVE_NIVEL = 'nivelReduccion';

export const nivelesControl = [
  { value: 5, label: '5%' },
  { value: 10, label: '10%' },
  { value: 15, label: '15%' },
  { value: 20, label: '20%' },
];

export const estadosControl = ['Pendiente', 'Implementado', 'Verificado'];

// 0 or a value that is no number falls back to the smallest level.
export function nivelElegido(valor) {
  const n = Number(valor);
  return Number.isFinite(n) && n !== 0 ? n : 5;
}

// The stored text is taken as the number it spells; the residual computation
// itself treats 0 or a non-number as 5.
export function nivelGuardado(texto) {
  if (texto === null || texto === undefined || texto === '') return 5;
  return Number(texto);
}

export function leerNivel(almacen = globalThis.localStorage) {
  try {
    return nivelGuardado(almacen ? almacen.getItem(CLAVE_NIVEL) : null);
  } catch {
    return 5;
  }
}

export function guardarNivel(nivel, almacen = globalThis.localStorage) {
  try {
    if (almacen) almacen.setItem(CLAVE_NIVEL, String(nivel));
  } catch {
    // Storage may be unavailable; the level then lives for this visit only.
  }
}

export function prepararAmenazaControl(t) {
  return {
    ...t,
    id: Number(t.id),
    severity: t.severity ? t.severity : MEDIO,
    frecuencia: t.frecuencia ? t.frecuencia : 'Baja',
  };
}

// Each id once, in order of first appearance, holding the record that came last.
export function unirControlesAplicados(listas) {
  const porId = new Map();
  for (const lista of listas) for (const c of lista ?? []) porId.set(c.id, c);
  return [...porId.values()];
}

// One threat after another: each query waits for the previous reply. `invoke` replaces the
// shell's bridge (tests).
export async function cargarControlesAplicados(amenazas, invoke) {
  const { obtenerControlesAplicados } = comandosSobre(invoke);
  const listas = [];
  for (const t of amenazas) {
    listas.push(await obtenerControlesAplicados({ threatId: Number(t.id) }));
  }
  return unirControlesAplicados(listas);
}

export function controlesDisponibles(sugeridos, aplicados) {
  const usados = new Set((aplicados ?? []).map((a) => Number(a.control_id)));
  return (sugeridos ?? []).filter((c) => !usados.has(Number(c.id)));
}

export function lineaResidual({ base, residual }, cantidad, nivel) {
  return `${residual}% (Base: ${base}% – ${cantidad} controles aplicados, nivel ${nivel}%)`;
}
