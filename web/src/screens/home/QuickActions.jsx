import { Activity, Info, TriangleAlert } from 'lucide-react';

const filas = [
  {
    key: 'riesgos_critico',
    text: 'riesgos críticos',
    subtext: 'Requieren atención inmediata',
    Icon: TriangleAlert,
    caja: 'border-red-500/20 bg-red-500/10',
    glifo: 'text-red-400',
  },
  {
    key: 'controles_pendientes',
    text: 'controles Pendientes',
    subtext: 'Necesitan revisión periódica',
    Icon: Activity,
    caja: 'border-orange-500/20 bg-orange-500/10',
    glifo: 'text-orange-400',
  },
  {
    key: 'activos_sin_controles',
    text: 'activos sin controles',
    subtext: 'Pendientes de evaluación',
    Icon: Info,
    caja: 'border-blue-500/20 bg-blue-500/10',
    glifo: 'text-blue-400',
  },
];

const clasePanel = 'rounded-xl border border-zinc-700 bg-zinc-800 p-6';
const claseTitulo = 'text-lg font-semibold text-white';

export default function QuickActions({ data }) {
  if (!data) {
    return (
      <div className={clasePanel}>
        <h3 className={claseTitulo}>Acciones Rápidas</h3>
        <p className="text-sm text-zinc-400">Cargando datos...</p>
      </div>
    );
  }
  return (
    <div className={clasePanel}>
      <h3 className={claseTitulo}>Acciones Rápidas</h3>
      <p className="text-sm text-zinc-400">Tareas pendientes y alertas importantes</p>
      <div className="mt-6 space-y-4">
        {filas.map(({ key, text, subtext, Icon, caja, glifo }) => (
          <div
            key={key}
            className={`flex cursor-pointer items-center gap-3 rounded-lg border p-4 transition-transform hover:scale-[1.02] ${caja}`}
          >
            <Icon className={`h-5 w-5 shrink-0 ${glifo}`} />
            <div>
              <div className="flex items-baseline">
                <span className="text-lg font-semibold text-white">{data[key] ?? 0}</span>
                <span className="ml-2 text-zinc-300">{text}</span>
              </div>
              <p className="text-sm text-zinc-400">{subtext}</p>
            </div>
          </div>
        ))}
      </div>
    </div>
  );
}
