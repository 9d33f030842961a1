import { useState } from 'react';
import { Search } from 'lucide-react';
import { FaChevronLeft, FaChevronRight } from 'react-icons/fa';
import NivelBadge from '../../components/NivelBadge.jsx';
import { filtrarPorNombre } from '../../lib/nameFilter.js';
import { MEDIO } from '../../lib/vocabulary.js';
import { iconoPorNombre } from './activoIcons.js';
import { ACTIVOS_POR_PAGINA, contarPaginas, indiceVisible, lineaTarjetaActivo, paginaDe } from './activoPicker.js';

function TarjetaActivo({ activo, seleccionado, onClick }) {
  const criticidad = activo.criticality || MEDIO;
  return (
    <button
      type="button"
      onClick={onClick}
      className={`flex flex-col items-center gap-2 rounded-lg border-2 bg-[#111827] p-4 text-center text-white ${
        seleccionado ? 'border-blue-500' : 'border-gray-500'
      }`}
    >
      {iconoPorNombre(activo.name)}
      <span className="font-semibold">{activo.name}</span>
      <NivelBadge nivel={criticidad} />
      <span className="text-xs text-gray-400">{lineaTarjetaActivo(activo)}</span>
    </button>
  );
}

export default function ActivoCarousel({
  activos,
  selectedActivo,
  setSelectedActivo,
  carouselIndex,
  setCarouselIndex,
  itemsPerPage = ACTIVOS_POR_PAGINA,
  nextPage,
  prevPage,
  cargando = false,
}) {
  const [busqueda, setBusqueda] = useState('');
  const filtrados = filtrarPorNombre(activos ?? [], busqueda);
  const paginas = contarPaginas(filtrados.length, itemsPerPage);
  // Keep the page on show inside the filtered list, whatever the index says.
  const indice = indiceVisible(carouselIndex, paginas);
  const pagina = paginaDe(filtrados, indice, itemsPerPage);
  const unaPagina = paginas === 1;

  function buscar(e) {
    setBusqueda(e.target.value);
    setCarouselIndex(0);
  }

  return (
    <div className="rounded-lg bg-[#1F2937] p-6 text-white shadow">
      <div className="mb-4 flex flex-wrap items-center justify-between gap-4">
        <h2 className="text-xl font-semibold">Seleccionar Activo para Análisis</h2>
        <div className="relative">
          <Search className="absolute top-1/2 left-3 h-4 w-4 -translate-y-1/2 text-gray-400" />
          <input
            type="text"
            placeholder="Buscar activos..."
            value={busqueda}
            onChange={buscar}
            className="rounded-lg border border-gray-600 bg-[#111827] py-2 pr-4 pl-10 text-white placeholder-gray-400"
          />
        </div>
      </div>

      <div className="relative px-12">
        <button
          type="button"
          onClick={() => prevPage(paginas)}
          disabled={unaPagina}
          aria-label="Página anterior"
          className="absolute top-1/2 left-0 flex h-9 w-9 -translate-y-1/2 items-center justify-center rounded-full bg-[#111827] text-white hover:bg-gray-700 disabled:opacity-50"
        >
          <FaChevronLeft />
        </button>
        {pagina.length === 0 ? (
          <p className="py-8 text-center text-gray-400">
            {cargando ? 'Cargando activos...' : 'No se encontraron activos'}
          </p>
        ) : (
          <div className="grid grid-cols-4 gap-4 sm:grid-cols-2 md:grid-cols-3 lg:grid-cols-4">
            {pagina.map((a) => (
              <TarjetaActivo
                key={a.id}
                activo={a}
                seleccionado={a.id === selectedActivo}
                onClick={() => setSelectedActivo(a.id)}
              />
            ))}
          </div>
        )}
        <button
          type="button"
          onClick={() => nextPage(paginas)}
          disabled={unaPagina}
          aria-label="Página siguiente"
          className="absolute top-1/2 right-0 flex h-9 w-9 -translate-y-1/2 items-center justify-center rounded-full bg-[#111827] text-white hover:bg-gray-700 disabled:opacity-50"
        >
          <FaChevronRight />
        </button>
      </div>

      {!unaPagina && (
        <div className="mt-4 flex justify-center gap-2">
          {Array.from({ length: paginas }, (_, i) => (
            <button
              type="button"
              key={i}
              onClick={() => setCarouselIndex(i)}
              aria-label={`Página ${i + 1} de ${paginas}`}
              aria-current={i === indice ? 'true' : undefined}
              className={`h-3 w-3 rounded-full ${i === indice ? 'bg-blue-500' : 'bg-gray-300'}`}
            />
          ))}
        </div>
      )}
    </div>
  );
}

// The carousel over the state of `useActivoSeleccionado`, as the risk-analysis and controls
// screens show it.
export function CarruselDeSeleccion({ seleccion: s }) {
  return (
    <ActivoCarousel
      activos={s.activos}
      selectedActivo={s.selectedActivo}
      setSelectedActivo={s.setSelectedActivo}
      carouselIndex={s.carouselIndex}
      setCarouselIndex={s.setCarouselIndex}
      itemsPerPage={ACTIVOS_POR_PAGINA}
      nextPage={s.nextPage}
      prevPage={s.prevPage}
      cargando={s.cargandoActivos}
    />
  );
}
