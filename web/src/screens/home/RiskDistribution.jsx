import { distribucionRiesgos } from './distribution.js';

export default function RiskDistribution({ riesgos }) {
  const { total, filas } = distribucionRiesgos(riesgos);
  return (
    <div className="rounded-xl border border-zinc-700 bg-zinc-800 p-5">
      <div className="mb-6">
        <h3 className="text-lg font-semibold text-white">Distribución de Riesgos</h3>
        <p className="text-sm text-zinc-400">Análisis de riesgos por nivel de criticidad</p>
      </div>
      <div className="flex items-center justify-between">
        <div className="relative h-32 w-32 shrink-0">
          <div className="absolute inset-0 rounded-full bg-[linear-gradient(to_right,var(--color-red-500),var(--color-orange-500),var(--color-blue-500),var(--color-green-500))] opacity-80" />
          <div className="absolute inset-4 flex flex-col items-center justify-center rounded-full bg-zinc-800">
            <span className="text-xl font-bold text-white">{total}</span>
            <span className="text-xs text-zinc-400">Total</span>
          </div>
        </div>
        <div className="ml-8 flex-1 space-y-3">
          {filas.map((fila) => (
            <div key={fila.name} className="flex items-center justify-between">
              <div className="flex items-center gap-2">
                <span className="h-3 w-3 rounded-full" style={{ backgroundColor: fila.color }} />
                <span className="text-sm font-medium text-zinc-300">{fila.name}</span>
              </div>
              <div className="text-right">
                <div className="font-semibold text-white">{fila.value}</div>
                <div className="text-xs text-zinc-400">{fila.porcentaje}%</div>
              </div>
            </div>
          ))}
        </div>
      </div>
    </div>
  );
}
