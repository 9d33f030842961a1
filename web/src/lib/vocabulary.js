// The four level words: the one vocabulary of criticality, severity, frequency and computed
// risk level. The back end stores and compares them as written here, accent included.
export const CRITICO = 'Crítico';
export const ALTO = 'Alto';
export const MEDIO = 'Medio';
export const BAJO = 'Bajo';

// From the highest level down, as the forms offer them.
export const nivelesCriticidad = [CRITICO, ALTO, MEDIO, BAJO];
