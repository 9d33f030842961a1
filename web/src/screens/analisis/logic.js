import { nivelANumero } from '../../lib/riskModel.js';

const presente = (v) => v !== undefined && v !== null && v !== '';

export function modoMatriz(amenaza) {
  return amenaza && presente(amenaza.severity) && presente(amenaza.frecuencia) ? 'automatico' : 'manual';
}

export function coordenadasMatriz(modo, amenaza, impacto, probabilidad) {
  if (modo === 'automatico' && amenaza) {
    return { impacto: nivelANumero(amenaza.severity), probabilidad: nivelANumero(amenaza.frecuencia) };
  }
  return { impacto, probabilidad };
}
