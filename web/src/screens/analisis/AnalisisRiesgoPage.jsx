import { calcularRiesgoCualitativo } from '../../lib/riskModel.js';
import ActivoCarousel from './ActivoCarousel.jsx';
import ActivoRiskCard from './ActivoRiskCard.jsx';
import AmenazaList from './AmenazaList.jsx';
import RiskMatrix from './RiskMatrix.jsx';
import { ACTIVOS_POR_PAGINA, modoMatriz } from './logic.js';
import { useActivoSeleccionado } from './useSelectedActivo.js';

// The screen loads its own asset list; the root view's list is not used here.
export default function AnalisisRiesgoPage({ user }) {
  const s = useActivoSeleccionado(user);

  return (
    <div className="space-y-6 text-white">
      <div className="text-center">
        <h1 className="text-3xl font-bold">Análisis de Riesgos</h1>
        <p className="mt-1 text-gray-400">Evaluación visual e interactiva de riesgos por activo</p>
      </div>

      <ActivoCarousel
        activos={s.activos}
        selectedActivo={s.selectedActivo}
        setSelectedActivo={s.setSelectedActivo}
        carouselIndex={s.carouselIndex}
        setCarouselIndex={s.setCarouselIndex}
        itemsPerPage={ACTIVOS_POR_PAGINA}
        nextPage={s.nextPage}
        prevPage={s.prevPage}
      />

      {s.selectedActivo !== null && (
        <div className="grid grid-cols-1 gap-6 lg:grid-cols-2">
          <div className="space-y-6">
            <ActivoRiskCard activo={s.activo} amenazas={s.amenazas} />
            <AmenazaList
              amenazas={s.amenazas}
              calcularRiesgoCualitativo={calcularRiesgoCualitativo}
              onSelectAmenaza={s.setSelectedAmenaza}
              amenazaSeleccionadaId={s.selectedAmenaza ? s.selectedAmenaza.id : null}
            />
          </div>
          <RiskMatrix
            impacto={1}
            probabilidad={1}
            amenazaSeleccionada={s.selectedAmenaza}
            modo={modoMatriz(s.selectedAmenaza)}
          />
        </div>
      )}
    </div>
  );
}
