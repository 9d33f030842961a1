export const categoriasActivo = [
  'HW-(Hardware)',
  'SW-(Software)',
  'D-(Datos/ Informacion)',
  'AUX-(Equipamiento Auxiliar)',
  'L-(Instalaciones)',
  'COM-(Redes de Comunicaciones)',
];

export const tiposActivo = ['Físico', 'Digital'];

// UTC calendar date, as the back end stores it in last_update.
export function fechaHoy() {
  return new Date().toISOString().slice(0, 10);
}
