import { redondear } from '../../lib/riskModel.js';
import { ALTO, BAJO, CRITICO, MEDIO } from '../../lib/vocabulary.js';

export const filasDistribucion = [
  { name: CRITICO, key: 'critico', color: '#ef4444' },
  { name: ALTO, key: 'alto', color: '#f97316' },
  { name: MEDIO, key: 'medio', color: '#3b82f6' },
  { name: BAJO, key: 'bajo', color: '#10b981' },
];

// Each row's share on its own, halves up; the four are not forced to sum 100.
export function distribucionRiesgos(riesgos) {
  const r = riesgos ?? {};
  const valores = filasDistribucion.map((f) => Number(r[f.key] ?? 0) || 0);
  const total = valores.reduce((a, b) => a + b, 0);
  const filas = filasDistribucion.map((f, i) => ({
    name: f.name,
    color: f.color,
    value: valores[i],
    porcentaje: total > 0 ? redondear((valores[i] / total) * 100) : 0,
  }));
  return { total, filas };
}
