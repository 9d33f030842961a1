// The glyph of an asset, chosen by keywords in its name (asset picker cards).
import { createElement } from 'react';
import {
  FaBalanceScale,
  FaBatteryEmpty,
  FaBug,
  FaBuilding,
  FaCamera,
  FaCloud,
  FaDatabase,
  FaDesktop,
  FaFileAlt,
  FaFire,
  FaFolder,
  FaGlobe,
  FaKey,
  FaLaptopCode,
  FaLock,
  FaMicrochip,
  FaMobileAlt,
  FaNetworkWired,
  FaServer,
  FaShieldAlt,
  FaUserShield,
  FaUsers,
} from 'react-icons/fa';

function glifo(Icono, color) {
  return createElement(Icono, { className: `w-6 h-6 ${color}` });
}

// Order matters: the first row with a keyword inside the name wins.
export const reglasIconoActivo = [
  { keywords: ['pc', 'computador', 'desktop', 'equipo'], icon: glifo(FaDesktop, 'text-blue-400') },
  { keywords: ['celular', 'phone', 'móvil', 'smartphone'], icon: glifo(FaMobileAlt, 'text-green-400') },
  { keywords: ['procesador', 'cpu', 'micro'], icon: glifo(FaMicrochip, 'text-purple-400') },
  { keywords: ['servidor', 'server'], icon: glifo(FaServer, 'text-gray-400') },
  { keywords: ['red', 'network', 'router'], icon: glifo(FaNetworkWired, 'text-orange-400') },
  { keywords: ['batería', 'energia', 'power'], icon: glifo(FaBatteryEmpty, 'text-lime-400') },
  { keywords: ['carpeta', 'folder', 'archivo'], icon: glifo(FaFolder, 'text-yellow-400') },
  { keywords: ['base de datos', 'database', 'sql'], icon: glifo(FaDatabase, 'text-pink-400') },
  { keywords: ['documento', 'file', 'text'], icon: glifo(FaFileAlt, 'text-teal-400') },
  { keywords: ['nube', 'cloud', 'saas'], icon: glifo(FaCloud, 'text-sky-400') },
  { keywords: ['web', 'internet', 'online', 'página'], icon: glifo(FaGlobe, 'text-indigo-400') },
  { keywords: ['app', 'aplicación', 'software'], icon: glifo(FaLaptopCode, 'text-cyan-400') },
  { keywords: ['seguridad', 'security', 'protección'], icon: glifo(FaShieldAlt, 'text-red-400') },
  {
    keywords: ['usuario seguro', 'user', 'auth', 'autenticación'],
    icon: glifo(FaUserShield, 'text-emerald-400'),
  },
  { keywords: ['usuarios', 'empleados', 'equipo humano'], icon: glifo(FaUsers, 'text-purple-300') },
  { keywords: ['clave', 'contraseña', 'password', 'key'], icon: glifo(FaKey, 'text-amber-400') },
  { keywords: ['lock', 'cerrar', 'bloquear', 'encriptar'], icon: glifo(FaLock, 'text-gray-300') },
  { keywords: ['ley', 'legal', 'compliance', 'norma'], icon: glifo(FaBalanceScale, 'text-yellow-500') },
  { keywords: ['auditoría', 'inspección', 'política'], icon: glifo(FaFileAlt, 'text-blue-500') },
  { keywords: ['bug', 'vulnerabilidad', 'fallo'], icon: glifo(FaBug, 'text-rose-400') },
  { keywords: ['incendio', 'fuego'], icon: glifo(FaFire, 'text-red-500') },
  { keywords: ['cámara', 'video', 'vigilancia'], icon: glifo(FaCamera, 'text-gray-200') },
  { keywords: ['oficina', 'empresa', 'edificio'], icon: glifo(FaBuilding, 'text-slate-400') },
];

const iconoSinNombre = glifo(FaDesktop, 'text-blue-400');
const iconoDesconocido = glifo(FaDesktop, 'text-red-400');

export function iconoPorNombre(name) {
  if (!name) return iconoSinNombre;
  const nombre = String(name).toLowerCase();
  const regla = reglasIconoActivo.find((r) => r.keywords.some((k) => nombre.includes(k)));
  return regla ? regla.icon : iconoDesconocido;
}
