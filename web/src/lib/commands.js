// The back end's eighteen commands, each under its own name, sending exactly the keys listed
// here in this order with the values as given. Every function returns the bridge's promise: the
// reply decoded from JSON, or a rejection with the command's error text.
import { invokeCommand } from './invokeCommand.js';

// The commands over `invoke(command, args)`; tests hand in their own transport.
export function comandosSobre(invoke = invokeCommand) {
  return {
    registrarUsuario: ({ email, password, nombreEmpresa, nit }) =>
      invoke('registrar_usuario', { email, password, nombreEmpresa, nit }),
    // Resolves with the `User`, or null for an unknown e-mail or a wrong password.
    loginUsuario: ({ email, password }) => invoke('login_usuario', { email, password }),
    // Resolves with the new asset's id.
    crearActivo: ({ name, type, category, owner, criticality, status, lastUpdate, userId }) =>
      invoke('crear_activo', { name, type, category, owner, criticality, status, lastUpdate, userId }),
    getActivosByUser: ({ userId }) => invoke('get_activos_by_user', { userId }),
    editarActivo: ({ id, name, type, category, owner, criticality, status, lastUpdate }) =>
      invoke('editar_activo', { id, name, type, category, owner, criticality, status, lastUpdate }),
    eliminarActivo: ({ id }) => invoke('eliminar_activo', { id }),
    // Resolves with the whole new `Threat`.
    crearAmenaza: ({ name, description, type, severity, frecuencia, assetId }) =>
      invoke('crear_amenaza', { name, description, type, severity, frecuencia, assetId }),
    obtenerAmenazasPorActivo: ({ assetId }) => invoke('obtener_amenazas_por_activo', { assetId }),
    editarAmenaza: ({ id, name, description, type, severity, frecuencia, assetId }) =>
      invoke('editar_amenaza', { id, name, description, type, severity, frecuencia, assetId }),
    eliminarAmenaza: ({ id }) => invoke('eliminar_amenaza', { id }),
    aplicarControl: ({ controlId, threatId, assetId }) => invoke('aplicar_control', { controlId, threatId, assetId }),
    obtenerControlesPorTipo: ({ threatType }) => invoke('obtener_controles_por_tipo', { threatType }),
    obtenerControlesAplicados: ({ threatId }) => invoke('obtener_controles_aplicados', { threatId }),
    actualizarEstadoControl: ({ id, status }) => invoke('actualizar_estado_control', { id, status }),
    eliminarControlAplicado: ({ id }) => invoke('eliminar_control_aplicado', { id }),
    obtenerControlesPorAmenaza: ({ threatId }) => invoke('obtener_controles_por_amenaza', { threatId }),
    obtenerResumenDashboard: ({ userId }) => invoke('obtener_resumen_dashboard', { userId }),
    agregarControlPersonalizado: ({ threatId, name, description, type, threatType }) =>
      invoke('agregar_control_personalizado', { threatId, name, description, type, threatType }),
    // Not one of the eighteen: the shell's own end of the back end's session, which logs nobody
    // in. Resolves with null.
    endSession: () => invoke('plugin:session|end', {}),
  };
}

export const {
  registrarUsuario,
  loginUsuario,
  crearActivo,
  getActivosByUser,
  editarActivo,
  eliminarActivo,
  crearAmenaza,
  obtenerAmenazasPorActivo,
  editarAmenaza,
  eliminarAmenaza,
  aplicarControl,
  obtenerControlesPorTipo,
  obtenerControlesAplicados,
  actualizarEstadoControl,
  eliminarControlAplicado,
  obtenerControlesPorAmenaza,
  obtenerResumenDashboard,
  agregarControlPersonalizado,
  endSession,
} = comandosSobre();
