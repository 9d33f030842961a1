import { useEffect, useState } from 'react';
import { m } from 'framer-motion';
import { fadeInUp } from '../../lib/motion.js';
import { obtenerResumenDashboard } from '../../lib/commands.js';
import DashboardStats from './DashboardStats.jsx';
import RiskDistribution from './RiskDistribution.jsx';
import QuickActions from './QuickActions.jsx';

export default function HomeDashboard({ user }) {
  const [summary, setSummary] = useState(null);

  useEffect(() => {
    if (!user) {
      setSummary(null);
      return undefined;
    }
    let vigente = true;
    obtenerResumenDashboard({ userId: user.id })
      .then((resumen) => {
        console.log('✅ Resumen recibido:', resumen);
        if (vigente) setSummary(resumen);
      })
      .catch((error) => console.error('Error al obtener resumen:', error));
    return () => {
      vigente = false;
    };
  }, [user]);

  const s = user ? summary : null;
  const riesgos = {
    critico: s?.riesgos_critico ?? 0,
    alto: s?.riesgos_alto ?? 0,
    medio: s?.riesgos_medio ?? 0,
    bajo: s?.riesgos_bajo ?? 0,
  };

  return (
    <m.div className="flex flex-col gap-6" initial="hidden" animate="visible">
      <m.div variants={fadeInUp} custom={0}>
        <h1 className="text-3xl font-bold text-white">Dashboard de Riesgos</h1>
        <p className="text-white">Monitoreo integral de la seguridad de su emprendimiento digital</p>
      </m.div>

      {user ? (
        <m.div variants={fadeInUp} custom={1}>
          <DashboardStats user={user} />
        </m.div>
      ) : (
        <p className="text-gray-400">Inicia sesión para ver el resumen.</p>
      )}

      <m.div variants={fadeInUp} custom={2} className="grid grid-cols-1 gap-6 lg:grid-cols-2">
        <RiskDistribution riesgos={riesgos} />
        <QuickActions data={s} />
      </m.div>
    </m.div>
  );
}
