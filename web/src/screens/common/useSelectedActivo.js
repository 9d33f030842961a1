import { useCallback, useEffect, useRef, useState } from 'react';
import { getActivosByUser, obtenerAmenazasPorActivo } from '../../lib/commands.js';
import { conIdNumerico, contarPaginas, paginaAnterior, siguientePagina } from './activoPicker.js';

// Asset list, selected asset, its threats and the picker's page: the state that the
// risk-analysis and controls screens share. prepararAmenaza adapts each loaded threat.
export function useActivoSeleccionado(user, prepararAmenaza = conIdNumerico) {
  const [activos, setActivos] = useState([]);
  const [selectedActivo, setSelectedActivo] = useState(null);
  const [amenazas, setAmenazas] = useState([]);
  const [selectedAmenaza, setSelectedAmenaza] = useState(null);
  const [carouselIndex, setCarouselIndex] = useState(0);
  // Whose assets and which asset's threats the lists hold (a failed load counts as arrived): until
  // they match the user and the selection, the lists are loading, not empty.
  const [activosDe, setActivosDe] = useState(null);
  const [amenazasDe, setAmenazasDe] = useState(null);
  const preparar = useRef(prepararAmenaza);
  const userId = user ? user.id : null;

  useEffect(() => {
    if (userId === null) {
      setActivos([]);
      setActivosDe(null);
      setSelectedActivo(null);
      return undefined;
    }
    let vigente = true;
    getActivosByUser({ userId })
      .then((lista) => {
        if (!vigente) return;
        const numerados = (lista ?? []).map(conIdNumerico);
        setActivos(numerados);
        setActivosDe(userId);
        if (numerados.length > 0) setSelectedActivo((actual) => actual ?? numerados[0].id);
      })
      .catch((err) => {
        console.error('Error cargando activos:', err);
        if (vigente) setActivosDe(userId);
      });
    return () => {
      vigente = false;
    };
  }, [userId]);

  useEffect(() => {
    if (selectedActivo === null) {
      setAmenazas([]);
      setAmenazasDe(null);
      setSelectedAmenaza(null);
      return undefined;
    }
    // Another asset drops the chosen threat at once, so no action pairs it with the new asset.
    setSelectedAmenaza(null);
    // A reply for an asset that is no longer selected is dropped.
    let vigente = true;
    obtenerAmenazasPorActivo({ assetId: Number(selectedActivo) })
      .then((lista) => {
        if (!vigente) return;
        setAmenazas((lista ?? []).map((t) => preparar.current(t)));
        setAmenazasDe(selectedActivo);
        setSelectedAmenaza(null);
      })
      .catch((err) => {
        console.error('Error cargando amenazas:', err);
        if (!vigente) return;
        setAmenazas([]);
        setAmenazasDe(selectedActivo);
        setSelectedAmenaza(null);
      });
    return () => {
      vigente = false;
    };
  }, [selectedActivo]);

  // Paging wraps over the whole list, or over the pages the carousel says it shows
  // (fewer while its search filters the list).
  const paginas = contarPaginas(activos.length);
  const nextPage = useCallback(
    (mostradas) => setCarouselIndex((i) => siguientePagina(i, mostradas ?? paginas)),
    [paginas],
  );
  const prevPage = useCallback(
    (mostradas) => setCarouselIndex((i) => paginaAnterior(i, mostradas ?? paginas)),
    [paginas],
  );

  const activo = activos.find((a) => a.id === selectedActivo) ?? null;

  return {
    activos,
    activo,
    selectedActivo,
    setSelectedActivo,
    amenazas,
    selectedAmenaza,
    setSelectedAmenaza,
    carouselIndex,
    setCarouselIndex,
    nextPage,
    prevPage,
    cargandoActivos: userId !== null && activosDe !== userId,
    cargandoAmenazas: selectedActivo !== null && amenazasDe !== selectedActivo,
  };
}
