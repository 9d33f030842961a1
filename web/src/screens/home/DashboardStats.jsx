import { useEffect, useState } from 'react';
import { Activity, CircleCheckBig, Shield, TriangleAlert } from 'lucide-react';
import StatCard from './StatCard.jsx';
import { obtenerResumenDashboard } from '../../lib/commands.js';

const ceros = {
  total_activos: 0,
  total_amenazas: 0,
  total_riesgos: 0,
  total_controles: 0,
  cambio_activos: 0,
  cambio_amenazas: 0,
  cambio_riesgos: 0,
  cambio_controles: 0,
};

function cifrasDe(resumen) {
  const r = resumen ?? {};
  const cifras = {};
  for (const k of Object.keys(ceros)) cifras[k] = r[k] ?? 0;
  return cifras;
}

export default function DashboardStats({ user }) {
  const [stats, setStats] = useState(null);

  useEffect(() => {
    if (!user) return undefined;
    let vigente = true;
    obtenerResumenDashboard({ userId: user.id })
      .then((resumen) => {
        console.log('Resumen recibido:', resumen);
        if (vigente) setStats(cifrasDe(resumen));
      })
      .catch((error) => {
        console.error('Error cargando resumen:', error);
        if (vigente) setStats({ ...ceros });
      });
    return () => {
      vigente = false;
    };
  }, [user]);

  if (!stats) return <p className="text-white">Cargando resumen...</p>;

  return (
    <div className="grid grid-cols-1 gap-6 md:grid-cols-2 lg:grid-cols-4">
      <StatCard
        title="Total Activos"
        value={stats.total_activos}
        change={stats.cambio_activos}
        icon={Shield}
        color="blue"
      />
      <StatCard
        title="Amenazas Activas"
        value={stats.total_amenazas}
        change={stats.cambio_amenazas}
        icon={TriangleAlert}
        color="orange"
      />
      <StatCard
        title="Riesgos Críticos"
        value={stats.total_riesgos}
        change={stats.cambio_riesgos}
        icon={Activity}
        color="red"
      />
      <StatCard
        title="Controles Activos"
        value={stats.total_controles}
        change={stats.cambio_controles}
        icon={CircleCheckBig}
        color="green"
      />
    </div>
  );
}
