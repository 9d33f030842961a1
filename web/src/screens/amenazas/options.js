import { ALTO, BAJO, CRITICO, MEDIO } from '../../lib/vocabulary.js';

export const tiposAmenaza = ['Natural', 'Técnica', 'Humana', 'Accidental'];

// The value is what is stored; the label is what the choice shows.
export const opcionesFrecuencia = [
  { value: CRITICO, label: 'Crítico ≥ 1 vez al mes' },
  { value: ALTO, label: 'Alto 1 vez cada 2-6 meses' },
  { value: MEDIO, label: 'Medio 1 vez al año' },
  { value: BAJO, label: 'Bajo Cada 2-5 años' },
];

export const AMENAZA_PERSONALIZADA = 'Personalizada...';

// Every name but the custom entry is a catalogue threat, whose control links a new threat inherits.
export const amenazasDigitales = [
  'Malware / Ransomware',
  'Phishing',
  'Ataques DDoS',
  'Pérdida de datos',
  'Intercepción de datos',
  'Ataques MITM (Man-In-The-Middle)',
  'Saturación de ancho de banda',
  AMENAZA_PERSONALIZADA,
];

export const amenazasFisicas = [
  'Incendios',
  'Robo o vandalismo',
  'Daños por agua o desastres naturales',
  'Intercepción de datos',
  'Ataques MITM (Man-In-The-Middle)',
  'Saturación de ancho de banda',
  AMENAZA_PERSONALIZADA,
];
