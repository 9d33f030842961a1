import { calcularPorcentajeRiesgo } from '../../lib/riskModel.js';
import DatosActivo from '../common/ActivoData.jsx';

export default function ActivoRiskCard({ activo, amenazas }) {
  if (!activo) return null;
  const porcentaje = calcularPorcentajeRiesgo(amenazas);
  return (
    <DatosActivo activo={activo}>
      <p className="mb-1 text-sm text-gray-400">Riesgo estimado</p>
      <div className="h-4 w-full overflow-hidden rounded-full bg-zinc-700">
        <div className="h-4 bg-red-500" style={{ width: `${porcentaje}%` }} />
      </div>
      <p className="mt-1 text-sm font-semibold">{`${porcentaje}%`}</p>
    </DatosActivo>
  );
}
