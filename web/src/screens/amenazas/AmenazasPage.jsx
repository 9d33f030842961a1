import { useEffect, useRef, useState } from 'react';
import { motion } from 'framer-motion';
import { Download, Plus, Search } from 'lucide-react';
import { invokeCommand } from '../../lib/invokeCommand.js';
import { fadeInUp } from '../../lib/motion.js';
import { exportarFilas, filtrarPorNombre } from '../activos/logica.js';
import AmenazaTable from './AmenazaTable.jsx';
import NewAmenazaModal from './NewAmenazaModal.jsx';
import AmenazaDetailModal from './AmenazaDetailModal.jsx';
import { cargarAmenazas, contarAmenazas, filasExportAmenazas } from './logica.js';

function Contador({ title, value, colores }) {
  return (
    <div className={`rounded-lg border p-5 ${colores}`}>
      <p className="text-sm text-zinc-400">{title}</p>
      <p className="mt-1 text-3xl font-bold text-white">{value}</p>
    </div>
  );
}

export default function AmenazasPage({ user, activos, reloadActivos }) {
  const [busqueda, setBusqueda] = useState('');
  const [amenazas, setAmenazas] = useState([]);
  const [nuevaAbierta, setNuevaAbierta] = useState(false);
  const [seleccionada, setSeleccionada] = useState(null);
  const [detalleAbierto, setDetalleAbierto] = useState(false);
  const cargaVigente = useRef(0);

  useEffect(() => {
    const carga = ++cargaVigente.current;
    if (!user || !activos || activos.length === 0) {
      setAmenazas([]);
      return;
    }
    // Loads are not cancelled; a result older than the latest load is dropped.
    cargarAmenazas(activos, invokeCommand).then((lista) => {
      if (carga === cargaVigente.current) setAmenazas(lista);
    });
  }, [user, activos]);

  const cuentas = contarAmenazas(amenazas);
  const visibles = filtrarPorNombre(amenazas, busqueda);
  const listaActivos = activos ?? [];

  function verDetalle(amenaza) {
    setSeleccionada(amenaza);
    setDetalleAbierto(true);
  }

  function alGuardar(nueva) {
    setAmenazas((prev) => [...prev, nueva]);
    if (reloadActivos) reloadActivos();
  }

  function alEditar(guardada) {
    setAmenazas((prev) => prev.map((t) => (t.id === guardada.id ? guardada : t)));
    setDetalleAbierto(false);
  }

  function alEliminar(id) {
    setAmenazas((prev) => prev.filter((t) => t.id !== id));
    setDetalleAbierto(false);
  }

  return (
    <motion.div initial="hidden" animate="visible" className="space-y-6">
      <motion.div variants={fadeInUp} custom={0}>
        <h1 className="text-3xl font-bold text-white">Gestión de Amenazas</h1>
        <p className="mt-1 text-zinc-400">Identificación y evaluación de amenazas de seguridad.</p>
      </motion.div>

      <motion.div variants={fadeInUp} custom={1} className="grid grid-cols-1 gap-4 md:grid-cols-2 lg:grid-cols-4">
        <Contador
          title="Total Amenazas"
          value={cuentas.total}
          colores="text-blue-400 bg-blue-500/10 border-blue-500/20"
        />
        <Contador title="Críticas" value={cuentas.criticas} colores="text-red-400 bg-red-500/10 border-red-500/20" />
        <Contador
          title="Emergentes"
          value={cuentas.emergentes}
          colores="text-yellow-400 bg-yellow-500/10 border-yellow-500/20"
        />
        <Contador
          title="Mitigadas"
          value={cuentas.mitigadas}
          colores="text-green-400 bg-green-500/10 border-green-500/20"
        />
      </motion.div>

      <motion.div variants={fadeInUp} custom={2} className="rounded-lg border border-zinc-700 bg-zinc-800 p-6">
        <div className="mb-4 flex flex-wrap items-center justify-between gap-4">
          <div>
            <h2 className="text-xl font-semibold text-white">Lista de Amenazas</h2>
            <p className="text-sm text-zinc-400">Todas las amenazas registradas para los activos del usuario</p>
          </div>
          <div className="flex gap-2">
            <button
              type="button"
              onClick={() =>
                exportarFilas(filasExportAmenazas(visibles, listaActivos), 'Amenazas', 'amenazas.xlsx')
              }
              className="flex items-center gap-2 rounded-lg border border-zinc-600 px-4 py-2 text-sm text-zinc-200 hover:bg-zinc-700"
            >
              <Download className="h-4 w-4" />
              Exportar
            </button>
            <button
              type="button"
              onClick={() => setNuevaAbierta(true)}
              className="flex items-center gap-2 rounded-lg bg-blue-500 px-4 py-2 text-sm font-medium text-white hover:bg-blue-600"
            >
              <Plus className="h-4 w-4" />
              Nueva Amenaza
            </button>
          </div>
        </div>

        <motion.div variants={fadeInUp} custom={3} className="relative mb-4">
          <Search className="absolute top-1/2 left-3 h-4 w-4 -translate-y-1/2 text-zinc-400" />
          <input
            type="text"
            placeholder="Buscar amenazas..."
            value={busqueda}
            onChange={(e) => setBusqueda(e.target.value)}
            className="w-full rounded-lg border border-zinc-600 bg-zinc-700 py-2 pr-4 pl-10 text-white placeholder-zinc-400"
          />
        </motion.div>

        <motion.div variants={fadeInUp} custom={4}>
          <AmenazaTable amenazas={visibles} activos={listaActivos} onVerDetalle={verDetalle} />
        </motion.div>
      </motion.div>

      {nuevaAbierta && (
        <NewAmenazaModal user={user} open onClose={() => setNuevaAbierta(false)} onSave={alGuardar} />
      )}
      {detalleAbierto && (
        <AmenazaDetailModal
          amenaza={seleccionada}
          activos={listaActivos}
          open
          onClose={() => setDetalleAbierto(false)}
          onSaveEdit={alEditar}
          onDelete={alEliminar}
        />
      )}
    </motion.div>
  );
}
