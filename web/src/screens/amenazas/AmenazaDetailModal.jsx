import { useEffect, useState } from 'react';
import { editarAmenaza, eliminarAmenaza } from '../../lib/commands.js';
import ModalFrame from '../../components/ModalFrame.jsx';
import { BotonesGuardar, BotonesVista, Linea } from '../common/FormFields.jsx';
import { argumentosEditarAmenaza, copiaDeTrabajo, nombreActivo } from './logic.js';
import CamposAmenaza from './AmenazaFields.jsx';

const sinId = (copia) => copia.id === null || copia.id === undefined;

// Mounted only while open; the working copy is taken when it opens.
export default function AmenazaDetailModal({ amenaza, activos = [], open, onClose, onSaveEdit, onDelete }) {
  const [copia, setCopia] = useState(() => copiaDeTrabajo(amenaza));
  const [editando, setEditando] = useState(false);

  useEffect(() => {
    if (!amenaza) return;
    console.log('Cargando amenaza:', amenaza);
    setCopia(copiaDeTrabajo(amenaza));
    setEditando(false);
  }, [amenaza]);

  if (!open) return null;

  const cambiar = (campo) => (e) => setCopia((c) => ({ ...c, [campo]: e.target.value }));
  const activo = nombreActivo(activos, copia.assetId);

  async function guardarCambios(e) {
    e.preventDefault();
    if (sinId(copia)) {
      console.error('Error: ID de amenaza no definido', copia);
      alert('Error: ID de amenaza no definido');
      return;
    }
    try {
      await editarAmenaza(argumentosEditarAmenaza(copia));
    } catch (err) {
      console.error('Error al guardar cambios:', err);
      alert('Error al guardar cambios');
      return;
    }
    onSaveEdit(copia);
  }

  async function eliminar() {
    if (sinId(copia)) {
      console.error('Error: ID de amenaza no definido', copia);
      alert('Error: No se puede eliminar una amenaza sin ID válido.');
      return;
    }
    if (!window.confirm('¿Seguro que deseas eliminar esta amenaza?')) return;
    try {
      await eliminarAmenaza({ id: copia.id });
    } catch (err) {
      console.error('Error al eliminar amenaza:', err);
      alert('Error al eliminar la amenaza');
      return;
    }
    onDelete(copia.id);
  }

  return (
    <ModalFrame title="Detalle de Amenaza" ficha onClose={onClose}>
      {editando ? (
        <form onSubmit={guardarCambios} className="space-y-3 text-zinc-200">
          <p>{'Activo: ' + activo}</p>
          <p>{'Amenaza: ' + (copia.name ?? '')}</p>
          <CamposAmenaza datos={copia} cambiar={cambiar} />
          <BotonesGuardar texto="Guardar Cambios" onCancelar={() => setEditando(false)} />
        </form>
      ) : (
        <div className="space-y-2 text-zinc-200">
          <Linea label="Activo:" value={activo} />
          <Linea label="Amenaza:" value={copia.name} />
          <Linea label="Descripción:" value={copia.description ? copia.description : 'Sin descripción'} />
          <Linea label="Tipo:" value={copia.type} />
          <Linea label="Severidad:" value={copia.severity} />
          <Linea label="frecuencia:" value={copia.frecuencia} />
          <BotonesVista onEditar={() => setEditando(true)} onEliminar={eliminar} />
        </div>
      )}
    </ModalFrame>
  );
}
