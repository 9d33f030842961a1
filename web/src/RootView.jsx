import { useCallback, useEffect, useRef, useState } from 'react';
import Sidebar from './components/Sidebar.jsx';
import { areas } from './components/menuItems.jsx';
import HomeDashboard from './screens/home/HomeDashboard.jsx';
import ActivosPage from './screens/activos/ActivosPage.jsx';
import AmenazasPage from './screens/amenazas/AmenazasPage.jsx';
import AnalisisRiesgoPage from './screens/analisis/AnalisisRiesgoPage.jsx';
import ControlesPage from './screens/controles/ControlesPage.jsx';
import { endSession, getActivosByUser } from './lib/commands.js';

export default function RootView() {
  const [activeArea, setActiveArea] = useState(areas.home);
  const [user, setUser] = useState(null);
  const [activos, setActivos] = useState([]);

  // The login reply carries no credential, so logging it is safe.
  console.log('Usuario actual:', user);

  // The user whose replies still count; a reload that comes back after a
  // logout must not refill the list of a logged-out page.
  const usuarioVigente = useRef(null);

  // Logging out empties the list in the same render, and ends the back end's
  // session too, so that the account's commands are refused from then on.
  const cambiarUsuario = useCallback((nuevo) => {
    usuarioVigente.current = nuevo;
    if (!nuevo) {
      setActivos([]);
      endSession().catch(() => {});
    }
    setUser(nuevo);
  }, []);

  useEffect(() => {
    if (!user) return undefined;
    // A reply that arrives after the user changed belongs to nobody on show.
    let vigente = true;
    console.log('Cargando activos para el usuario:', user.id);
    getActivosByUser({ userId: user.id })
      .then((lista) => {
        if (vigente) setActivos(Array.isArray(lista) ? lista : []);
      })
      .catch((error) => console.error('Error al cargar activos:', error));
    return () => {
      vigente = false;
    };
  }, [user]);

  const reloadActivos = useCallback(() => {
    if (!user) return;
    console.log('Recargando activos para el usuario:', user.id);
    getActivosByUser({ userId: user.id })
      .then((lista) => {
        if (usuarioVigente.current === user) setActivos(Array.isArray(lista) ? lista : []);
      })
      .catch((error) => console.error('Error al recargar activos:', error));
  }, [user]);

  let screen;
  switch (activeArea) {
    case areas.activos:
      screen = <ActivosPage user={user} reloadActivos={reloadActivos} />;
      break;
    case areas.amenazas:
      screen = <AmenazasPage user={user} activos={activos} reloadActivos={reloadActivos} />;
      break;
    case areas.analisis:
      screen = <AnalisisRiesgoPage user={user} activos={activos} />;
      break;
    case areas.controles:
      screen = <ControlesPage user={user} activos={activos} />;
      break;
    default:
      screen = <HomeDashboard user={user} />;
  }

  return (
    <div className="flex h-screen bg-[#111827]">
      <Sidebar activeArea={activeArea} setActiveArea={setActiveArea} user={user} setUser={cambiarUsuario} />
      <main className="min-w-0 flex-1 overflow-y-auto p-6 [overflow-anchor:none]">{screen}</main>
    </div>
  );
}
