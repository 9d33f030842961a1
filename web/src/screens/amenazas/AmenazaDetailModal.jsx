import { useEffect, useState } from 'react';
import { invokeCommand } from '../../lib/invokeCommand.js';
import ModalFrame, { claseCampo } from '../activos/ModalFrame.jsx';
import { nivelesCriticidad } from '../activos/opciones.js';
import { opcionesFrecuencia, tiposAmenaza } from './opciones.js';
import { argumentosEditarAmenaza, copiaDeTrabajo, nombreActivo } from './logica.js';
import Opciones from '../activos/Opciones.jsx';

function Linea({ label, value }) {
  return (
    <p>
      <strong>{label}</strong> {value}
    </p>
  );
}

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
      await invokeCommand('editar_amenaza', argumentosEditarAmenaza(copia));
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
      await invokeCommand('eliminar_amenaza', { id: copia.id });
    } catch (err) {
      console.error('Error al eliminar amenaza:', err);
      alert('Error al eliminar la amenaza');
      return;
    }
    onDelete(copia.id);
  }

  return (
    <ModalFrame title="Detalle de Amenaza" onClose={onClose}>
      {editando ? (
        <form onSubmit={guardarCambios} className="space-y-3 text-zinc-200">
          <p>{'Activo: ' + activo}</p>
          <p>{'Amenaza: ' + (copia.name ?? '')}</p>
          <textarea
            placeholder="Descripción (opcional)"
            value={copia.description ?? ''}
            onChange={cambiar('description')}
            className={claseCampo}
          />
          <select required value={copia.type ?? ''} onChange={cambiar('type')} className={claseCampo}>
            <Opciones vacia="Tipo de Amenaza" valores={tiposAmenaza} />
          </select>
          <select
            required
            value={copia.severity ?? ''}
            onChange={cambiar('severity')}
            className={claseCampo}
          >
            <Opciones vacia="Severidad" valores={nivelesCriticidad} />
          </select>
          <select
            required
            value={copia.frecuencia ?? ''}
            onChange={cambiar('frecuencia')}
            className={claseCampo}
          >
            <Opciones vacia="frecuencia" valores={opcionesFrecuencia} />
          </select>
          <div className="flex gap-2">
            <button
              type="submit"
              className="flex-1 rounded bg-blue-500 py-2 font-semibold text-white hover:bg-blue-600"
            >
              Guardar Cambios
            </button>
            <button
              type="button"
              onClick={() => setEditando(false)}
              className="flex-1 rounded bg-zinc-600 py-2 text-white hover:bg-zinc-500"
            >
              Cancelar
            </button>
          </div>
        </form>
      ) : (
        <div className="space-y-2 text-zinc-200">
          <Linea label="Activo:" value={activo} />
          <Linea label="Amenaza:" value={copia.name} />
          <Linea label="Descripción:" value={copia.description ? copia.description : 'Sin descripción'} />
          <Linea label="Tipo:" value={copia.type} />
          <Linea label="Severidad:" value={copia.severity} />
          <Linea label="frecuencia:" value={copia.frecuencia} />
          <div className="flex gap-2 pt-4">
            <button
              type="button"
              onClick={() => setEditando(true)}
              className="flex-1 rounded bg-blue-500 py-2 font-semibold text-white hover:bg-blue-600"
            >
              Editar
            </button>
            <button
              type="button"
              onClick={eliminar}
              className="flex-1 rounded bg-red-600 py-2 font-semibold text-white hover:bg-red-700"
            >
              Eliminar
            </button>
          </div>
        </div>
      )}
    </ModalFrame>
  );
}
