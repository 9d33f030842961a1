// Client-side risk model: the back end stores no risk value, so every level,
// percentage and matrix cell the screens show is computed here. Pure functions;
// any input gives a result.
import { ALTO, BAJO, CRITICO, MEDIO } from './vocabulary.js';

// The unaccented "Critico" weighs as the level word; any other spelling weighs 1.
export const pesosNivel = {
  [CRITICO]: 4,
  Critico: 4,
  [ALTO]: 3,
  [MEDIO]: 2,
  [BAJO]: 1,
};

export const pesosRiesgo = {
  [CRITICO]: 1,
  [ALTO]: 0.75,
  [MEDIO]: 0.5,
  [BAJO]: 0.25,
};

// Nearest whole number, halves going up (Math.round rounds ties toward +∞).
export function redondear(x) {
  return Math.round(x);
}

function acotar(x, min, max) {
  return Math.min(max, Math.max(min, x));
}

function pesoDe(nivel) {
  return Object.prototype.hasOwnProperty.call(pesosNivel, nivel) ? pesosNivel[nivel] : 1;
}

export function nivelDeProducto(producto) {
  if (producto <= 3) return BAJO;
  if (producto <= 6) return MEDIO;
  if (producto <= 9) return ALTO;
  return CRITICO;
}

export function calcularRiesgoCualitativo(a, b) {
  return nivelDeProducto(pesoDe(a ?? BAJO) * pesoDe(b ?? BAJO));
}

export function calcularRiesgoMatriz(impacto, probabilidad) {
  const riesgo = impacto * probabilidad;
  return { riesgo, nivel: nivelDeProducto(riesgo) };
}

export function estiloNivel(nivel) {
  switch (nivel) {
    case CRITICO:
    case 'Critico':
      return { bg: 'bg-red-600', text: 'text-white' };
    case ALTO:
      return { bg: 'bg-orange-500', text: 'text-white' };
    case MEDIO:
      return { bg: 'bg-amber-500', text: 'text-zinc-900' };
    case BAJO:
      return { bg: 'bg-green-500', text: 'text-white' };
    default:
      return { bg: 'bg-zinc-500', text: 'text-white' };
  }
}

// Rows run from probabilidad 4 (top) down to 1; cells from impacto 1 to 4.
export function generarMatrizRiesgo() {
  const filas = [];
  for (let probabilidad = 4; probabilidad >= 1; probabilidad--) {
    const fila = [];
    for (let impacto = 1; impacto <= 4; impacto++) {
      const { riesgo, nivel } = calcularRiesgoMatriz(impacto, probabilidad);
      fila.push({ impacto, probabilidad, riesgo, nivel, color: estiloNivel(nivel) });
    }
    filas.push(fila);
  }
  return filas;
}

// Uses the stored words as they are (no normalisation), so "alto" weighs as "Bajo".
export function calcularPorcentajeRiesgo(amenazas) {
  if (!Array.isArray(amenazas) || amenazas.length === 0) return 0;
  let suma = 0;
  for (const amenaza of amenazas) {
    const a = amenaza ?? {};
    const frecuencia = a.frecuencia ?? BAJO;
    const severidad = a.severity ?? BAJO;
    const nivel = calcularRiesgoCualitativo(frecuencia, severidad);
    const peso = pesosRiesgo[nivel];
    console.log(
      [
        'Amenaza:',
        a.name || '-',
        '| Frecuencia:',
        frecuencia,
        '| Severidad:',
        severidad,
        '| Nivel calculado:',
        nivel,
        '| Peso:',
        peso,
      ].join(' '),
    );
    suma += peso;
  }
  return redondear((suma / amenazas.length) * 100);
}

function cuentaDe(controles) {
  if (Array.isArray(controles)) return controles.length;
  const n = Number(controles);
  return Number.isFinite(n) ? n : 0;
}

// controles: the applied-control records (or their number), whatever their status.
// nivel: the percentage one applied control takes off; 0 or not a number counts as 5.
export function calcularRiesgoResidual(amenazas, controles, nivel) {
  const bruto = Number(calcularPorcentajeRiesgo(amenazas));
  const base = acotar(redondear(Number.isFinite(bruto) ? bruto : 0), 0, 100);
  let nivelUsado = Number(nivel);
  if (!Number.isFinite(nivelUsado) || nivelUsado === 0) nivelUsado = 5;
  const reduccionPedida = cuentaDe(controles) * nivelUsado;
  const residual = acotar(redondear(base - reduccionPedida), 0, 100);
  const reduccion = Math.max(0, base - residual);
  return { base, residual, reduccion };
}

export function normalizarNivel(valor) {
  if (valor === undefined || valor === null || valor === '') return '';
  const t = String(valor).trim().toLowerCase();
  switch (t) {
    case 'critica':
    case 'crítico':
    case 'critico':
      return CRITICO;
    case 'alta':
    case 'alto':
      return ALTO;
    case 'media':
    case 'medio':
      return MEDIO;
    case 'baja':
    case 'bajo':
      return BAJO;
    default:
      return valor;
  }
}

export function nivelANumero(valor) {
  switch (String(valor).toLowerCase()) {
    case 'bajo':
    case 'baja':
      return 1;
    case 'medio':
    case 'media':
      return 2;
    case 'alto':
    case 'alta':
      return 3;
    case 'crítico':
    case 'critico':
    case 'critica':
      return 4;
    default:
      return 1;
  }
}

export function claseBadge(nivel) {
  switch (nivel) {
    case CRITICO:
      return 'bg-red-100 text-red-800 border-red-200';
    case ALTO:
      return 'bg-yellow-100 text-yellow-800 border-yellow-200';
    case MEDIO:
      return 'bg-blue-100 text-blue-800 border-blue-200';
    default:
      return 'bg-gray-100 text-gray-800 border-gray-200';
  }
}
