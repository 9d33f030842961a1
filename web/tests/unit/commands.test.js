import { describe, expect, it } from 'vitest';
import { comandosSobre } from '../../src/lib/commands.js';

// Each function, the command it sends and its keys in the order they go out.
const tabla = [
  ['registrarUsuario', 'registrar_usuario', ['email', 'password', 'nombreEmpresa', 'nit']],
  ['loginUsuario', 'login_usuario', ['email', 'password']],
  [
    'crearActivo',
    'crear_activo',
    ['name', 'type', 'category', 'owner', 'criticality', 'status', 'lastUpdate', 'userId'],
  ],
  ['getActivosByUser', 'get_activos_by_user', ['userId']],
  ['editarActivo', 'editar_activo', ['id', 'name', 'type', 'category', 'owner', 'criticality', 'status', 'lastUpdate']],
  ['eliminarActivo', 'eliminar_activo', ['id']],
  ['crearAmenaza', 'crear_amenaza', ['name', 'description', 'type', 'severity', 'frecuencia', 'assetId']],
  ['obtenerAmenazasPorActivo', 'obtener_amenazas_por_activo', ['assetId']],
  ['editarAmenaza', 'editar_amenaza', ['id', 'name', 'description', 'type', 'severity', 'frecuencia', 'assetId']],
  ['eliminarAmenaza', 'eliminar_amenaza', ['id']],
  ['aplicarControl', 'aplicar_control', ['controlId', 'threatId', 'assetId']],
  ['obtenerControlesPorTipo', 'obtener_controles_por_tipo', ['threatType']],
  ['obtenerControlesAplicados', 'obtener_controles_aplicados', ['threatId']],
  ['actualizarEstadoControl', 'actualizar_estado_control', ['id', 'status']],
  ['eliminarControlAplicado', 'eliminar_control_aplicado', ['id']],
  ['obtenerControlesPorAmenaza', 'obtener_controles_por_amenaza', ['threatId']],
  ['obtenerResumenDashboard', 'obtener_resumen_dashboard', ['userId']],
  [
    'agregarControlPersonalizado',
    'agregar_control_personalizado',
    ['threatId', 'name', 'description', 'type', 'threatType'],
  ],
];

describe('command layer', () => {
  it('names each of the eighteen commands once', () => {
    expect(new Set(tabla.map(([, comando]) => comando)).size).toBe(18);
  });

  it.each(tabla)('%s sends %s with its keys in order, values untouched', async (nombre, comando, claves) => {
    const enviados = [];
    const comandos = comandosSobre((c, a) => {
      enviados.push([c, JSON.stringify(a)]);
      return Promise.resolve('respuesta');
    });
    // Given in reverse order, with values of every kind, and a key the command does not take.
    const valores = [' texto ', 0, null, 'Crítico', 7, '', -1, 'x'];
    const args = { otra: 'no se envía' };
    for (let i = claves.length - 1; i >= 0; i -= 1) args[claves[i]] = valores[i];
    await expect(comandos[nombre](args)).resolves.toBe('respuesta');
    const esperado = {};
    claves.forEach((k, i) => {
      esperado[k] = valores[i];
    });
    expect(enviados).toEqual([[comando, JSON.stringify(esperado)]]);
  });

  it('ends the session through the shell, with no command and no login', async () => {
    const enviados = [];
    const comandos = comandosSobre((c, a) => {
      enviados.push([c, a]);
      return Promise.resolve(null);
    });
    await expect(comandos.endSession()).resolves.toBeNull();
    expect(enviados).toEqual([['plugin:session|end', {}]]);
  });

  it('passes a rejection on as it came', async () => {
    const comandos = comandosSobre(() => Promise.reject('Acceso denegado'));
    await expect(comandos.getActivosByUser({ userId: 1 })).rejects.toBe('Acceso denegado');
  });
});
